// Demo orders of bottles and caps to the two contractors of the Tehran unit,
// final, placed under the bottle master's production stage (their lines
// free, not from requests), with their delivery plans, purchase permits and
// receipts tied to the order lines through the permit rows:
//   - the Sharq plastics contractor: bottles received in two receipts, the
//     second after the planned date, and caps no receipt names yet;
//   - the Bargostar carrier: caps received whole, a few days late.
// Dates run this year, none after today. Receipt documents and rows from
// 54601 (fraction 0.101), numbered from 54601.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/Numbering.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "db/neighbours/DemoRows.h"
#include "orders/OrderRules.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace {

using demo::decimal;

using namespace db;

const Key kFraction = Key::parse(u"0.101").value();
const Key kUnit = Key::parse(u"1.101").value();
// The counter is raised before use, so the first receipt gets 54601.
constexpr int kFirstReceipt = 54600;

class Demo {
public:
    // Keeps today and the first day of the year as day numbers, so that dates can be shifted by
    // plain subtraction, and the year for the order number series.
    explicit Demo(Database &d) : m_db(d)
    {
        const jalali::JDate today = jalali::fromQDate(os::Clock::today());
        m_today = jalali::dayNumber(today);
        m_firstDay = jalali::dayNumber(jalali::JDate{today.year, 1, 1});
        m_year = today.year;
    }

    QString daysAgo(int days) const
    {
        // The clamp can merge dates early in the year: on its 20th day, 30 and 21 days ago both
        // become the first day, so a receipt 21 days ago is then not later than a delivery planned
        // 30 days ago.
        return jalali::compose8(jalali::fromDayNumber(std::max(m_firstDay, m_today - days)));
    }

    // Picks the goods with the lowest key among those of the type that have a structure with
    // Vaziat 4. The type is written into the SQL text as a number, not bound, so pass constants
    // such as 7.101 here, not outside input.
    QVariant product(const char *type) const
    {
        const QVariant v = m_db.scalar(QStringLiteral("SELECT MIN(s.KalaID) FROM tSakhtar s INNER JOIN Anbar.aKala k"
                                                      " ON k.KalaSN = s.KalaID WHERE s.Vaziat = 4 AND k.NoeKalaID = %1")
                                           .arg(QString::fromLatin1(type)));
        // MIN over no rows still returns one row holding NULL, so missing goods show up as a null
        // value, not as an empty result.
        if (v.isNull())
            qFatal("demo order receipts: no structured goods of type %s", type);
        return v;
    }

    // Needs m_master and m_stage, which fill() looks up first; the new order stores both.
    Key order(int contractor, int days)
    {
        const Numbering::Scope scope = orders::numberScope(kUnit);
        // The series belongs to the unit and the current year. The clamp in daysAgo() keeps the
        // order date in that same year, so number and date agree.
        const qint64 number = Numbering::confirm(m_db, orders::numberSeries(kUnit, m_year), 0, &scope).value();
        const QString date = daysAgo(days);
        // Kept for line() and permits(), which stamp their rows with it. Finish one order's lines
        // and permits before calling order() again, or they would take the next order's date.
        m_orderDate = date;
        return Keys::insert(m_db, QStringLiteral("tSefaresh"), QStringLiteral("SefareshSN"), kFraction,
                            {{QStringLiteral("SefareshNO"), QString::number(number)},
                             {QStringLiteral("KelvandarID"), kv(kUnit)},
                             {QStringLiteral("Date"), date},
                             {QStringLiteral("PeymankarID"), kv(Key::compose(contractor, kFraction))},
                             {QStringLiteral("MamooreKharidName"), QStringLiteral("زهرا محمدي")},
                             {QStringLiteral("NoeSefaresh"), 0},
                             {QStringLiteral("MarjaSefareshID"), m_master},
                             {QStringLiteral("MarahelSefareshID"), m_stage},
                             {QStringLiteral("Res2f"), 4},
                             {QStringLiteral("Res3f"), QStringLiteral("104_زهرا محمدي")},
                             {QStringLiteral("Res5f"), date},
                             {QStringLiteral("IUserid"), 104},
                             {QStringLiteral("IDate"), date}});
    }

    // A line with one delivery `plannedDays` ago into the bottles and caps warehouse.
    Key line(Key order, const QVariant &goods, const char *quantity, const char *price, int plannedDays)
    {
        // The line stores its own copy of the goods' name and unit of measure, so both are read
        // from the goods row first.
        const RecordSet k = m_db.query(QStringLiteral("SELECT VahedeSanjeshID, Dsc FROM Anbar.aKala WHERE KalaSN = ?"), {goods});
        const Key line = Keys::insert(m_db, QStringLiteral("tSefareshHa"), QStringLiteral("SefareshHaSN"), kFraction,
                                      {{QStringLiteral("SefareshID"), kv(order)},
                                       {QStringLiteral("KalaID"), goods},
                                       {QStringLiteral("KalaName"), k.value(0, u"Dsc")},
                                       {QStringLiteral("VahedeSanjeshID"), k.value(0, u"VahedeSanjeshID")},
                                       {QStringLiteral("Tedad"), decimal(quantity)},
                                       {QStringLiteral("NoeAmaliatID"), kv(Key::compose(3, kFraction))},
                                       {QStringLiteral("Gheymat"), decimal(price)},
                                       {QStringLiteral("Res3f"), QStringLiteral("104_زهرا محمدي")},
                                       {QStringLiteral("Res5f"), m_orderDate},
                                       {QStringLiteral("IUserid"), 104},
                                       {QStringLiteral("IDate"), m_orderDate}});
        // One plan row carries the line's whole quantity. With plannedDays 30 the delivery runs
        // from 35 to 30 days ago, and tDate, its end, is the date a receipt must pass to be late.
        // After clamping, fDate may equal tDate but not follow it.
        Keys::insert(m_db, QStringLiteral("tZamanBandieErsal"), QStringLiteral("ZamanBandieErsalSN"), kFraction,
                     {{QStringLiteral("SefareshHaID"), kv(line)},
                      {QStringLiteral("fDate"), daysAgo(plannedDays + 5)},
                      {QStringLiteral("tDate"), daysAgo(plannedDays)},
                      {QStringLiteral("Meghdar"), decimal(quantity)},
                      {QStringLiteral("AnbarID"), kv(Key::compose(2, kFraction))},
                      {QStringLiteral("Tozih"), QStringLiteral("تحويل به انبار ظروف")},
                      {QStringLiteral("IUserid"), 104},
                      {QStringLiteral("IDate"), m_orderDate}});
        return line;
    }

    // The order's purchase permit: a plan and a row per line; the rows by line.
    QHash<QString, Key> permits(Key order, int contractor)
    {
        const Key plan = Keys::insert(m_db, QStringLiteral("Anbar.aBarnameh"), QStringLiteral("BarnamehSN"), kFraction,
                                      {{QStringLiteral("SefareshID"), kv(order)},
                                       {QStringLiteral("KelvandarID"), kv(kUnit)},
                                       {QStringLiteral("PeymankarID"), kv(Key::compose(contractor, kFraction))},
                                       {QStringLiteral("Date"), m_orderDate},
                                       {QStringLiteral("UserID"), 104}});
        // Remembered for receipt(), which puts it on the document. The next call replaces it, so
        // an order's receipts must be written before the permits of another order.
        m_plan = plan;
        QHash<QString, Key> rows;
        // The lines are read back from the table, so call this after the order's last line(); a
        // line added later would get no permit row.
        const RecordSet lines = m_db.query(QStringLiteral("SELECT SefareshHaSN, KalaID, VahedeSanjeshID, Tedad FROM tSefareshHa"
                                                          " WHERE SefareshID = ?"),
                                           {kv(order)});
        // Rows are stored under the text of the order line's key, so the query needs no ORDER BY
        // and callers look a row up by the key that line() returned.
        for (int r = 0; r < lines.rowCount(); ++r)
            rows.insert(lines.key(r, u"SefareshHaSN").toString(),
                        Keys::insert(m_db, QStringLiteral("Anbar.aRadifeBarnameh"), QStringLiteral("RadifeBarnamehSN"),
                                     kFraction,
                                     {{QStringLiteral("BarnamehID"), kv(plan)},
                                      {QStringLiteral("SefareshHaID"), lines.value(r, u"SefareshHaSN")},
                                      {QStringLiteral("KalaID"), lines.value(r, u"KalaID")},
                                      {QStringLiteral("VahedeSanjeshID"), lines.value(r, u"VahedeSanjeshID")},
                                      {QStringLiteral("Tedad"), lines.value(r, u"Tedad")}}));
        return rows;
    }

    // A final purchase receipt of the contractor's party into the bottles and caps warehouse.
    void receipt(int contractor, Key permitRow, const QVariant &goods, int quantity, int days)
    {
        // One number serves as the document's key serial, its Shomareh and the key serial of its
        // row, so a receipt here has exactly one row.
        const QVariant document = demo::key(++m_receipt, 101);
        const QString date = daysAgo(days);
        // The party is looked up from the contractor's row, because the warehouse document refers
        // to a document party and not to the contractor. BarnamehID comes from the latest
        // permits() call.
        demo::insert(m_db, QStringLiteral("Anbar.aSanad"),
                     {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"),
                      QStringLiteral("MoaserDate"), QStringLiteral("TarakoneshID"), QStringLiteral("NoeAnbarID"),
                      QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat"),
                      QStringLiteral("BarnamehID")},
                     {document, m_receipt, date, date, int(warehouse::PurchaseReceipt), demo::key(1, 101),
                      kv(Key::compose(2, kFraction)),
                      m_db.scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"),
                                  {kv(Key::compose(contractor, kFraction))}),
                      4, kv(m_plan)});
        // RadifeBarnamehID is the link back to the order: receipt row, permit row, order line.
        // Without it the reports that follow permits could not count this quantity for the line.
        demo::insert(m_db, QStringLiteral("Anbar.aRadifeSanad"),
                     {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                      QStringLiteral("MeghdareVaredeh"), QStringLiteral("RadifeBarnamehID")},
                     {demo::key(m_receipt, 101), document, goods, quantity, kv(permitRow)});
    }

    void fill()
    {
        // The parent is the lowest-keyed order with NoeSefaresh 1 that the unit has with
        // contractor 10. Orders written here have NoeSefaresh 0, so they cannot be picked as the
        // parent.
        m_master = m_db.scalar(QStringLiteral("SELECT MIN(SefareshSN) FROM tSefaresh WHERE NoeSefaresh = 1 AND KelvandarID = ?"
                                              " AND PeymankarID = ?"),
                               {kv(kUnit), kv(Key::compose(10, kFraction))});
        // Takes the stage with the highest Tartib, the last in sequence. If no master was found,
        // the comparison with NULL matches nothing and the stage is null too.
        m_stage = m_db.scalar(QStringLiteral("SELECT x.MarahelSefareshID FROM tSefareshXMarahel x INNER JOIN tMarahelSefaresh m"
                                             " ON m.MarahelSefareshSN = x.MarahelSefareshID WHERE x.SefareshID = ?"
                                             " ORDER BY x.Tartib DESC LIMIT 1"),
                              {m_master});
        // Tested before the first insert, so a missing parent stops the program with no order half
        // written.
        if (m_master.isNull() || m_stage.isNull())
            qFatal("demo order receipts: no bottle master with stages");
        const QVariant bottle = product("7.101"), cap = product("8.101");
        // Bottles: 2000 ordered, 1200 + 700 = 1900 received, 100 still open, worth 100 x 38000 =
        // 3800000. Against the plan of 30 days ago, the first receipt is 2 days early and the
        // second 9 days late, as long as the year is old enough for no date to be clamped.
        const Key sharq = order(10, 60);
        const Key bottles = line(sharq, bottle, "2000", "38000", 30);
        line(sharq, cap, "5000", "9000", 25);
        // Called after both lines, so the caps get a permit row as well, though no receipt uses
        // it.
        const QHash<QString, Key> sharqRows = permits(sharq, 10);
        receipt(10, sharqRows.value(bottles.toString()), bottle, 1200, 32);
        receipt(10, sharqRows.value(bottles.toString()), bottle, 700, 21);

        // The 3000 caps arrive in one receipt 16 days ago against a plan of 20, so nothing is left
        // open and the delay is 4 days. This order hangs under the same master as the first,
        // although that master belongs to contractor 10.
        const Key bargostar = order(11, 45);
        const Key caps = line(bargostar, cap, "3000", "9500", 20);
        const QHash<QString, Key> bargostarRows = permits(bargostar, 11);
        receipt(11, bargostarRows.value(caps.toString()), cap, 3000, 16);
    }

private:
    Database &m_db;
    int m_today = 0, m_firstDay = 0, m_year = 0;
    // Runs on across both orders, which keeps receipt keys and numbers unique within a run.
    int m_receipt = kFirstReceipt;
    QString m_orderDate;
    // The permit plan of the order being filled; unset until permits() has run, so receipt() must
    // come after it.
    Key m_plan;
    QVariant m_master, m_stage;
};

void fill(Database &d)
{
    Demo(d).fill();
}

// After the orders (275) and the structures (265).
const bool registered = db::DemoData::add({317, QStringLiteral("contractor order receipts"), fill});

} // namespace
