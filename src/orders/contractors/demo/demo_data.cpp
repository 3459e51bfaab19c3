// Demo contractor documents of the Tehran unit:
//   - a final send-and-receive document: granule from the Arak
//     petrochemical supplier straight to the Sharq plastics contractor, two
//     lines, notices of sending and of receipt on two days;
//   - a temporary one: goods passed on from that contractor to the Bargostar
//     carrier, one line with a sending notice;
//   - a cancelled one from the Tabriz supplier to the Karimi workshop, with a
//     receipt notice;
//   - stock counts: a final one at the Sharq contractor at the start of the
//     year (two goods) and a temporary one at the Bargostar carrier today.
// Numbers come from their series; no date passes today.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/Numbering.h"
#include "db/neighbours/DemoRows.h"
#include "orders/contractors/ContractorDocuments.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace {

using demo::decimal;

using namespace db;

const Key kFraction = Key::parse(u"0.101").value();
const Key kUnit = Key::parse(u"1.101").value();

QVariant supplier(int serial) { return kv(Key::compose(serial, kFraction)); }

class Demo {
public:
    // Today is read once, so the dates of a run are counted from the same day, as day numbers that
    // can be subtracted across month ends. Goods are taken in code order, which keeps indexes 0 to
    // 2 steady for the same goods table.
    explicit Demo(Database &d) : m_db(d)
    {
        const jalali::JDate today = jalali::fromQDate(os::Clock::today());
        m_today = jalali::dayNumber(today);
        m_firstDay = jalali::dayNumber(jalali::JDate{today.year, 1, 1});
        const RecordSet goods = m_db.query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE IsActive = 1"
                                                          " ORDER BY KalaCode LIMIT 3"));
        for (int i = 0; i < goods.rowCount(); ++i)
            m_goods << goods.value(i, u"KalaSN");
    }

    // `days` before today, not before the first day of the year.
    QString daysAgo(int days) const
    {
        // With today the 10th day of the year, m_today - 20 and m_today - 12 both lie before
        // m_firstDay, so both give the first day: the order in time holds, but distances may
        // shrink.
        return jalali::compose8(jalali::fromDayNumber(std::max(m_firstDay, m_today - days)));
    }

    // Writes the header and returns its key, which line() needs. The status goes to Res2f, and one
    // clamped date serves as both document date and registration date.
    Key document(int status, int days, const QVariant &from, const QVariant &to, const QString &receipt,
                 const char16_t *note)
    {
        const Numbering::Scope scope = contractors::documentScope(kUnit);
        // Taken from the unit's own series and scope before the insert, because the row carries
        // the number.
        const qint64 number = Numbering::confirm(m_db, contractors::documentSeries(kUnit), 0, &scope).value();
        const QString date = daysAgo(days);
        return Keys::insert(m_db, QStringLiteral("tErsalDaryaft"), QStringLiteral("ErsalDaryaftSN"), kFraction,
                            {{QStringLiteral("Shomareh"), number},
                             {QStringLiteral("Date"), date},
                             {QStringLiteral("ErsalID"), from},
                             {QStringLiteral("DaryaftID"), to},
                             {QStringLiteral("ShomarehSanad"), receipt},
                             {QStringLiteral("KelvandarID"), kv(kUnit)},
                             {QStringLiteral("Res2f"), status},
                             {QStringLiteral("Res3f"), QStringLiteral("104_زهرا محمدي")},
                             {QStringLiteral("DateSabt"), date},
                             {QStringLiteral("Res5f"), QString::fromUtf16(note)}});
    }

    // Here goods is an index into m_goods, not a key; an index past its end would give an invalid
    // variant. A null weight is stored as a null string, so a line without one differs from a line
    // with weight zero.
    Key line(Key document, int goods, const char *quantity, const char *weight)
    {
        return Keys::insert(m_db, QStringLiteral("tErsalDaryaftHa"), QStringLiteral("ErsalDaryaftHaSN"), kFraction,
                            {{QStringLiteral("ErsalDaryaftID"), kv(document)},
                             {QStringLiteral("KalaID"), m_goods.value(goods)},
                             {QStringLiteral("Meghdar"), decimal(quantity)},
                             {QStringLiteral("Kholoos"), weight ? decimal(weight) : QVariant(QMetaType::fromType<QString>())},
                             {QStringLiteral("Res1f"), QStringLiteral("104_زهرا محمدي")}});
    }

    // The kind, Sending or Receipt, lands in IsDaryaft. A line may have several notices, so one
    // receipt can be split over days.
    void notice(Key line, int kind, int days, const char *quantity)
    {
        Keys::insert(m_db, QStringLiteral("tElameErsalDaryaft"), QStringLiteral("ElameErsalDaryaftSN"), kFraction,
                     {{QStringLiteral("ErsalDaryaftHaID"), kv(line)},
                      {QStringLiteral("IsDaryaft"), kind},
                      {QStringLiteral("Date"), daysAgo(days)},
                      {QStringLiteral("Meghdar"), decimal(quantity)}});
    }

    // Each row is a pair of an index into m_goods and a quantity. The header goes in first because
    // the rows store its key.
    void stock(const QVariant &contractor, int status, const QString &date,
               std::initializer_list<std::pair<int, const char *>> rows)
    {
        // Unlike in document(), the series takes no unit and no scope is passed.
        const qint64 number = Numbering::confirm(m_db, contractors::stockSeries(), 0).value();
        const Key document =
            Keys::insert(m_db, QStringLiteral("tMojoodiePeymankar"), QStringLiteral("MojoodiePeymankarSN"), kFraction,
                         {{QStringLiteral("PeymankarID"), contractor},
                          {QStringLiteral("Date"), date},
                          {QStringLiteral("Res2f"), status},
                          {QStringLiteral("Shomareh"), number}});
        for (const auto &[goods, quantity] : rows)
            Keys::insert(m_db, QStringLiteral("tMojoodiePeymankarHa"), QStringLiteral("MojoodiePeymankarHaSN"),
                         kFraction,
                         {{QStringLiteral("MojoodiePeymankarID"), kv(document)},
                          {QStringLiteral("KalaID"), m_goods.value(goods)},
                          {QStringLiteral("Meghdar"), decimal(quantity)}});
    }

    void fill()
    {
        // Checked before the first insert: the steps below use indexes 0, 1 and 2, and qFatal ends
        // the program before rows without goods could be written.
        if (m_goods.size() < 3)
            qFatal("demo contractor documents: fewer than three active goods");
        // The granule line sends 2000 and receives 1200 two days later and 800 the day after, so
        // its receipts add up to what was sent. The second line gets no notice.
        const Key sent = document(contractors::Final, 20, supplier(1), supplier(10), QStringLiteral("4021"),
                                  u"ارسال مستقيم گرانول به پيمانكار");
        const Key granule = line(sent, 0, "2000", nullptr);
        line(sent, 1, "150", "25");
        notice(granule, contractors::Sending, 20, "2000");
        notice(granule, contractors::Receipt, 18, "1200");
        notice(granule, contractors::Receipt, 17, "800");

        // Supplier 10, the receiver above, is the sender here, so the same contractor can be found
        // by either filter of the lines report.
        const Key passed = document(contractors::Temporary, 6, supplier(10), supplier(11), QString(),
                                    u"انتقال به حمل كننده");
        notice(line(passed, 2, "40", "18.5"), contractors::Sending, 5, "40");

        const Key cancelled = document(contractors::Cancelled, 12, supplier(2), supplier(15), QStringLiteral("3117"),
                                       u"ثبت اشتباه");
        notice(line(cancelled, 0, "500", nullptr), contractors::Receipt, 11, "500");

        // Dated from m_firstDay itself, not through daysAgo(), so the date stays put as the year
        // goes on.
        stock(supplier(10), contractors::Final, jalali::compose8(jalali::fromDayNumber(m_firstDay)),
              {{0, "350"}, {1, "40"}});
        stock(supplier(11), contractors::Temporary, daysAgo(0), {{2, "12"}});
    }

private:
    Database &m_db;
    int m_today = 0, m_firstDay = 0;
    QVariantList m_goods;
};

void fill(Database &d)
{
    Demo(d).fill();
}

// Initialising this constant is what registers fill; the rows are written later, when fill is
// called with a database.
const bool registered = db::DemoData::add({331, QStringLiteral("tErsalDaryaft"), fill});

} // namespace
