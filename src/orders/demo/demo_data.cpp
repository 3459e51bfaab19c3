// Demo purchase orders of the Tehran unit, on the approved purchase requests:
//   - a final order of the petrochemical supplier with its delivery plan and
//     purchase permits, and invoice lines against it (one final on its
//     receipt, one cancelled); with the follow-up demo's order, its masterbatch row stands
//     at exactly 110 percent of the request row;
//   - a temporary order on the rest of the granule (100 short of the limit);
//   - the stage catalogue (one stage without a standard duration);
//   - a current master order of bottles flagged for management and not yet
//     decided, whose bottle line takes its weight from the bottle's
//     structure, and a final master of cartons flagged and decided "buy",
//     each with its plan of stages;
//   - plain orders placed under the masters' stages with free lines (a bottle
//     without a structure; cartons invoiced, on their receipt, in full and
//     all but half a unit);
//   - send-and-receive orders under the bottle master: a final one with its
//     delivery plan and permits of the goods received, and a temporary one.
// Numbers come from the unit's order series; dates follow the requests'
// and never pass today.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/Numbering.h"
#include "db/neighbours/DemoRows.h"
#include "orders/OrderRules.h"
#include "platform/os/Clock.h"
#include "structures/VersionInForce.h"

#include <algorithm>

namespace {

using demo::decimal;

using namespace db;

// Parsed once while the program loads, so both texts have to stay well formed. Every insert in
// this unit hands kFraction to Keys::insert, and k101 uses it too, so the new rows and the
// suppliers, operation types and warehouses they point at share one key series.
const Key kFraction = Key::parse(u"0.101").value();
const Key kUnit = Key::parse(u"1.101").value();

// A demo key of the .101 series: suppliers, operation types, warehouses.
QVariant k101(int serial) { return kv(Key::compose(serial, kFraction)); }
QVariant supplier(int serial) { return k101(serial); }
// Has a type but no value, so it binds as SQL NULL; an empty string would be stored as text
// instead.
QVariant null() { return QVariant(QMetaType::fromType<QString>()); }

// Keeps only the database reference, one reading of the clock and the invoice counter. The keys
// returned by order(), line() and stage() are what ties the calls together, so a parent is
// inserted before its children: the order, then its lines, then their deliveries, permits and
// invoices.
class Demo {
public:
    explicit Demo(Database &d) : m_db(d)
    {
        // The clock is read once for the whole run, so all dates are capped at the same day even
        // if midnight passes meanwhile. The Jalali year is kept for order(), which picks the
        // number series by it.
        const jalali::JDate today = jalali::fromQDate(os::Clock::today());
        m_today = jalali::dayNumber(today);
        m_year = today.year;
    }

    // An approved purchase request row by its goods' name.
    struct RequestRow {
        QVariant key, goods, unit;
        QString goodsName;
        int requestDay = 0;
    };
    // Matches the whole goods name among requests of type 1 in state 4 and takes the row with the
    // lowest key if several fit. The request's date comes back as a day number so that after() can
    // count on from it.
    RequestRow requestRow(const char16_t *goods)
    {
        const RecordSet rs = m_db.query(
            QStringLiteral("SELECT h.DarkhastHaSN, h.KalaID, h.VahedeSanjeshID, h.KalaName, d.Date FROM tDarkhastHa h"
                           " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                           " WHERE d.DarkhastType = 1 AND d.Vaziat = 4 AND h.KalaName = ?"
                           " ORDER BY h.DarkhastHaSN"),
            {QString::fromUtf16(goods)});
        // qFatal ends the program. fill() makes all its requestRow() calls before its first
        // insert, so a missing request stops it before any order is written.
        if (rs.isEmpty())
            qFatal("demo orders: no approved request row of %s", qPrintable(QString::fromUtf16(goods)));
        return {rs.value(0, u"DarkhastHaSN"), rs.value(0, u"KalaID"), rs.value(0, u"VahedeSanjeshID"),
                rs.text(0, u"KalaName"), jalali::dayNumber(jalali::parse8(rs.text(0, u"Date")).value())};
    }

    struct Goods {
        QVariant key, unit;
    };
    // Finds goods by their whole name without going through a request. A line built from the
    // result has no request row, even where the same goods were requested too, as with the 500 cc
    // bottle in fill().
    Goods goods(const char16_t *name)
    {
        const RecordSet rs = m_db.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala WHERE Dsc = ?"),
                                        {QString::fromUtf16(name)});
        if (rs.isEmpty())
            qFatal("demo orders: no goods %s", qPrintable(QString::fromUtf16(name)));
        return {rs.value(0, u"KalaSN"), rs.value(0, u"VahedeSanjeshID")};
    }

    // `days` after `day`, never after today.
    int after(int day, int days) const { return std::min(m_today, day + days); }
    static QString text(int day) { return jalali::compose8(jalali::fromDayNumber(day)); }

    // fill() sets these by position, so a field added or moved in the middle shifts the values in
    // its calls. The defaults give a plain, temporary, unflagged order without a master, which is
    // why order b can stop after its date.
    struct Order {
        int kind = orders::Plain;
        int status = orders::Temporary;
        QVariant supplier;
        int day = 0;
        // Set together with the stage or not at all. Nothing here compares the two, so the caller
        // has to pass a stage that planStage() puts on this same master.
        std::optional<Key> master{};
        std::optional<Key> stage{};
        bool flagged = false;
        int decision = 0;   // 0: none yet
        const char16_t *buyer = u"زهرا محمدي";
        const char *estimate = nullptr;
    };
    Key order(const Order &o)
    {
        const Numbering::Scope scope = orders::numberScope(kUnit);
        // The series is chosen by the current Jalali year from the clock, not by the year of
        // o.day.
        const qint64 number = Numbering::confirm(m_db, orders::numberSeries(kUnit, m_year), 0, &scope).value();
        const QString date = text(o.day);
        // What is not set becomes NULL rather than zero. A decision of 0 leaves VaziateTaeed NULL
        // while TaeedShavad is a plain 1 or 0, so the bottle master is stored as 1 and NULL and
        // the carton master as 1 and 3. The 104 in front of the buyer's name is the number in
        // IUserid, and the two change together.
        return Keys::insert(
            m_db, QStringLiteral("tSefaresh"), QStringLiteral("SefareshSN"), kFraction,
            {{QStringLiteral("SefareshNO"), QString::number(number)},
             {QStringLiteral("KelvandarID"), kv(kUnit)},
             {QStringLiteral("Date"), date},
             {QStringLiteral("PeymankarID"), o.supplier},
             {QStringLiteral("MamooreKharidName"), QString::fromUtf16(o.buyer)},
             {QStringLiteral("GheymateBaravordi"), o.estimate ? decimal(o.estimate) : null()},
             {QStringLiteral("TaeedShavad"), o.flagged ? 1 : 0},
             {QStringLiteral("VaziateTaeed"), o.decision ? QVariant(o.decision) : QVariant(QMetaType::fromType<int>())},
             {QStringLiteral("MarjaSefareshID"), o.master ? kv(*o.master) : null()},
             {QStringLiteral("MarahelSefareshID"), o.stage ? kv(*o.stage) : null()},
             {QStringLiteral("NoeSefaresh"), o.kind},
             {QStringLiteral("Res2f"), o.status},
             {QStringLiteral("Res3f"), QStringLiteral("104_") + QString::fromUtf16(o.buyer)},
             {QStringLiteral("Res5f"), date},
             {QStringLiteral("IUserid"), 104},
             {QStringLiteral("IDate"), date}});
    }

    // Set by position up to the remarks, the goods received by name afterwards. With a request
    // row, the goods, their name and their unit come from that row and the goods field is ignored;
    // without one, the goods field has to be filled.
    struct Line {
        // Not owned: it points at a RequestRow of the caller, which has to live until line()
        // returns.
        const RequestRow *row = nullptr;   // none: a free line
        Goods goods;
        // Amounts and prices are written as decimal text, so a value such as 99.5 never passes
        // through a binary floating-point number on its way to decimal().
        const char *quantity = "0";
        const char *price = nullptr;
        int operation = 1;
        bool weighed = false;              // a bottle or cap weighed by its structure
        const char16_t *remarks = u"";
        // Send-and-receive lines: the goods received.
        std::optional<Goods> received{};
        // Needed as soon as the goods received are set, because line() then converts all three.
        const char *receivedQuantity = nullptr, *loss = nullptr, *factor = nullptr;
    };
    // Returns the line's key for delivery() and invoice(). The day is not read from the order, so
    // the caller passes the order's own date; it dates the line and also decides which structure
    // version a weighed line uses.
    Key line(Key order, int day, const Line &l)
    {
        // The columns each line has; a free line stores NULL for the request row and for the
        // goods' name. The two groups below join the map only when they apply, so other lines
        // leave those columns out of the insert.
        QVariantMap values{{QStringLiteral("SefareshID"), kv(order)},
                           {QStringLiteral("DarkhastHaID"), l.row ? l.row->key : null()},
                           {QStringLiteral("KalaID"), l.row ? l.row->goods : l.goods.key},
                           {QStringLiteral("KalaName"), l.row ? QVariant(l.row->goodsName) : null()},
                           {QStringLiteral("VahedeSanjeshID"), l.row ? l.row->unit : l.goods.unit},
                           {QStringLiteral("Tedad"), decimal(l.quantity)},
                           {QStringLiteral("NoeAmaliatID"), k101(l.operation)},
                           {QStringLiteral("Gheymat"), l.price ? decimal(l.price) : null()},
                           {QStringLiteral("Res1f"), QString::fromUtf16(l.remarks)},
                           {QStringLiteral("Res3f"), QStringLiteral("104_زهرا محمدي")},
                           {QStringLiteral("Res5f"), text(day)},
                           {QStringLiteral("IUserid"), 104},
                           {QStringLiteral("IDate"), text(day)}};
        if (l.weighed) {
            const QVariant goodsKey = l.row ? l.row->goods : l.goods.key;
            // The version is the one in force on the line's date, not today's, so a structure that
            // starts after that day does not count and the run stops below.
            const auto version = structures::versionInForce(m_db, Key::fromVariantOrZero(goodsKey), text(day));
            if (!version)
                qFatal("demo orders: a weighed line without a structure in force");
            const RecordSet rs = m_db.query(QStringLiteral("SELECT Vazn, Taghrib FROM tSakhtar WHERE SakhtarSN = ?"),
                                            {kv(*version)});
            // Both values are copied into the line, which therefore keeps them when the
            // structure's row changes later.
            values.insert(QStringLiteral("Vazn"), rs.value(0, u"Vazn"));
            values.insert(QStringLiteral("Taghrib"), rs.value(0, u"Taghrib"));
        }
        // KalaID, VahedeSanjeshID and Tedad stay with the goods sent; the columns ending in 1 hold
        // the goods that come back. The quantities, the loss and the factor are stored as given,
        // none worked out from another.
        if (l.received) {
            values.insert(QStringLiteral("KalaID1"), l.received->key);
            values.insert(QStringLiteral("VahedeSanjeshID1"), l.received->unit);
            values.insert(QStringLiteral("Tedad1"), decimal(l.receivedQuantity));
            values.insert(QStringLiteral("LossFactor"), decimal(l.loss));
            values.insert(QStringLiteral("SndRcvFactor"), decimal(l.factor));
        }
        return Keys::insert(m_db, QStringLiteral("tSefareshHa"), QStringLiteral("SefareshHaSN"), kFraction, values);
    }

    // Plans a delivery for a single day, so fDate and tDate are equal. The quantity is not
    // compared with the line, so the caller keeps the sum right. On a send-and-receive line it
    // counts the goods received: 30000 bottles, not the 760 of granule sent.
    void delivery(Key line, int day, const char *quantity, const QVariant &warehouse, const char16_t *remarks = u"")
    {
        Keys::insert(m_db, QStringLiteral("tZamanBandieErsal"), QStringLiteral("ZamanBandieErsalSN"), kFraction,
                     {{QStringLiteral("SefareshHaID"), kv(line)},
                      {QStringLiteral("fDate"), text(day)},
                      {QStringLiteral("tDate"), text(day)},
                      {QStringLiteral("Meghdar"), decimal(quantity)},
                      {QStringLiteral("AnbarID"), warehouse},
                      {QStringLiteral("Tozih"), QString::fromUtf16(remarks)},
                      {QStringLiteral("IUserid"), 104},
                      {QStringLiteral("IDate"), text(day)}});
    }

    // A duration of 0 or less is stored as NULL, which stands for no standard duration: production
    // gets 45, the handover NULL.
    Key stage(const char *code, const char16_t *name, int days, const char16_t *remarks)
    {
        return Keys::insert(m_db, QStringLiteral("tMarahelSefaresh"), QStringLiteral("MarahelSefareshSN"), kFraction,
                            {{QStringLiteral("MarahelSefareshCode"), QString::fromLatin1(code)},
                             {QStringLiteral("Sharh"), QString::fromUtf16(name)},
                             {QStringLiteral("ModatStandard"), days > 0 ? QVariant(days) : QVariant(QMetaType::fromType<int>())},
                             {QStringLiteral("Tozih"), QString::fromUtf16(remarks)},
                             {QStringLiteral("IUserid"), 55},
                             {QStringLiteral("IDate"), text(m_today)}});
    }

    // The place orders the stages within one master, and the days are that master's own, not read
    // from the catalogue: production is 45 days there but 60 under the bottle master. Unlike in
    // stage(), a 0 stays 0 here, as for the handover.
    void planStage(Key master, Key stage, int place, int days, const char16_t *remarks = u"")
    {
        Keys::insert(m_db, QStringLiteral("tSefareshXMarahel"), QStringLiteral("SefareshXMarahelSN"), kFraction,
                     {{QStringLiteral("SefareshID"), kv(master)},
                      {QStringLiteral("MarahelSefareshID"), kv(stage)},
                      {QStringLiteral("Tartib"), place},
                      {QStringLiteral("Modat"), days},
                      {QStringLiteral("Tozih"), QString::fromUtf16(remarks)},
                      {QStringLiteral("IUserid"), 104},
                      {QStringLiteral("IDate"), text(m_today)}});
    }

    // The purchase permits of a final order: one plan, a row per line (the
    // goods received on send-and-receive lines).
    void permits(Key order, int day)
    {
        // The supplier is read back from the order's row, so the plan names the same one as the
        // order without the caller repeating it.
        const RecordSet o = m_db.query(QStringLiteral("SELECT PeymankarID FROM tSefaresh WHERE SefareshSN = ?"), {kv(order)});
        const Key plan = Keys::insert(m_db, QStringLiteral("Anbar.aBarnameh"), QStringLiteral("BarnamehSN"), kFraction,
                                      {{QStringLiteral("SefareshID"), kv(order)},
                                       {QStringLiteral("KelvandarID"), kv(kUnit)},
                                       {QStringLiteral("PeymankarID"), o.value(0, u"PeymankarID")},
                                       {QStringLiteral("Date"), text(day)},
                                       {QStringLiteral("UserID"), 104}});
        // Copies the lines as they stand in the table at this moment, so permits() has to follow
        // the order's last line(); a line added later would have no permit row.
        const RecordSet lines = m_db.query(QStringLiteral("SELECT SefareshHaSN, KalaID, VahedeSanjeshID, Tedad, KalaID1,"
                                                          " VahedeSanjeshID1, Tedad1 FROM tSefareshHa WHERE SefareshID = ?"
                                                          " ORDER BY SefareshHaSN"),
                                           {kv(order)});
        for (int r = 0; r < lines.rowCount(); ++r)
            Keys::insert(m_db, QStringLiteral("Anbar.aRadifeBarnameh"), QStringLiteral("RadifeBarnamehSN"), kFraction,
                         {{QStringLiteral("BarnamehID"), kv(plan)},
                          {QStringLiteral("SefareshHaID"), lines.value(r, u"SefareshHaSN")},
                          {QStringLiteral("KalaID"), lines.value(r, u"KalaID")},
                          {QStringLiteral("VahedeSanjeshID"), lines.value(r, u"VahedeSanjeshID")},
                          {QStringLiteral("Tedad"), lines.value(r, u"Tedad")},
                          {QStringLiteral("KalaID1"), lines.value(r, u"KalaID1")},
                          {QStringLiteral("VahedeSanjeshID1"), lines.value(r, u"VahedeSanjeshID1")},
                          {QStringLiteral("Tedad1"), lines.value(r, u"Tedad1")}});
    }

    // A purchase invoice of the order's supplier; `status` 4 final, 6
    // cancelled. Each line: (order line, quantity, unit price). A final one
    // stands on a final receipt of the supplier's party into `store` that
    // day, each line on its row of the line's goods and quantity.
    void invoice(const QVariant &supplierKey, int day, int status, const QList<std::tuple<Key, const char *, const char *>> &lines,
                 const QVariant &store = {})
    {
        // Counted before use, so the numbers start at F-7001 and 77001. An invoice without a
        // receipt counts as well: the second one, cancelled, passes over 77002, and the third is
        // F-7003 with receipt 77003.
        ++m_invoices;
        // Of the raw-materials type the invoices' demo gives the unit; the
        // typed total and the payable are the lines'.
        Decimal total;
        for (const auto &[orderLine, quantity, price] : lines)
            total += Decimal::parse(QString::fromLatin1(price)).value();
        // The header goes in first because each invoice line stores its key. The status is kept as
        // text in Res4f.
        const Key invoice = Keys::insert(m_db, QStringLiteral("tFactor"), QStringLiteral("FactorSN"), kFraction,
                                         {{QStringLiteral("KelvandarID"), kv(kUnit)},
                                          {QStringLiteral("NoeFactorID"), QVariant::fromValue(Key::parse(u"52001.101").value())},
                                          {QStringLiteral("JameKol"), QVariant::fromValue(total)},
                                          {QStringLiteral("Takhfif"), QVariant::fromValue(Decimal())},
                                          {QStringLiteral("Mablagh"), QVariant::fromValue(total)},
                                          {QStringLiteral("FactorNO"), QStringLiteral("F-%1").arg(7000 + m_invoices)},
                                          {QStringLiteral("Date"), text(day)},
                                          {QStringLiteral("SaderKonandehID"), supplierKey},
                                          {QStringLiteral("Res4f"), QString::number(status)},
                                          {QStringLiteral("Res5f"), QStringLiteral("104_زهرا محمدي")},
                                          {QStringLiteral("DateSabt"), text(day)},
                                          {QStringLiteral("IUserid"), 104},
                                          {QStringLiteral("IDate"), text(day)}});
        // Stays zero when no store is given; the loop below reads a zero key as "no receipt".
        Key receipt;
        // The store decides whether a receipt is written, not the status. The caller therefore
        // gives one with a final invoice and leaves it out for a cancelled one.
        if (store.isValid())
            receipt = Keys::insert(m_db, QStringLiteral("Anbar.aSanad"), QStringLiteral("SanadSN"), kFraction,
                                   {{QStringLiteral("Shomareh"), 77000 + m_invoices},
                                    {QStringLiteral("Date"), text(day)},
                                    {QStringLiteral("MoaserDate"), text(day)},
                                    {QStringLiteral("TarakoneshID"), 1},
                                    {QStringLiteral("AnbarID"), store},
                                    {QStringLiteral("TarafeSanadID"),
                                     m_db.scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"),
                                                 {supplierKey})},
                                    {QStringLiteral("Vaziyat"), 4}});
        int row = 0;
        for (const auto &[orderLine, quantity, price] : lines) {
            // Goods, name, unit and operation type are taken from the stored order line, so the
            // invoice agrees with the order on them and the order line has to exist already. For a
            // free line the name copied is NULL.
            const RecordSet l = m_db.query(QStringLiteral("SELECT KalaID, KalaName, VahedeSanjeshID, NoeAmaliatID"
                                                          " FROM tSefareshHa WHERE SefareshHaSN = ?"),
                                           {kv(orderLine)});
            const Key invoiceLine = Keys::insert(m_db, QStringLiteral("tFactorHa"), QStringLiteral("FactorHaSN"), kFraction,
                         {{QStringLiteral("FactorID"), kv(invoice)},
                          {QStringLiteral("SefareshHaID"), kv(orderLine)},
                          {QStringLiteral("KalaID"), l.value(0, u"KalaID")},
                          {QStringLiteral("KalaName"), l.value(0, u"KalaName")},
                          {QStringLiteral("VahedeSanjeshID"), l.value(0, u"VahedeSanjeshID")},
                          {QStringLiteral("NoeAmaliatID"), l.value(0, u"NoeAmaliatID")},
                          {QStringLiteral("Tedad"), decimal(quantity)},
                          {QStringLiteral("Fee"), decimal(price)},
                          {QStringLiteral("GheymateVahed"), decimal(price)},
                          {QStringLiteral("Row"), ++row},
                          {QStringLiteral("IUserid"), 104},
                          {QStringLiteral("IDate"), text(day)}});
            // Without a receipt the work on this line ends here: there is neither a receipt row
            // nor a link to write.
            if (receipt.isZero())
                continue;
            // One receipt row per invoice line with the same quantity, so 99.5 invoiced is also
            // 99.5 received.
            const Key receiptRow = Keys::insert(m_db, QStringLiteral("Anbar.aRadifeSanad"), QStringLiteral("RadifeSanadSN"), kFraction,
                                                {{QStringLiteral("SanadID"), kv(receipt)},
                                                 {QStringLiteral("KalaID"), l.value(0, u"KalaID")},
                                                 {QStringLiteral("MeghdareVaredeh"), decimal(quantity)}});
            // Ties the invoice line to its receipt row and repeats the receipt's store, number and
            // date. The number has to be formed from the same 77000 + m_invoices as in the
            // receipt's header, here as text.
            Keys::insert(m_db, QStringLiteral("tFactorHaXSanad"), QStringLiteral("FactorHaXSanadSN"), kFraction,
                         {{QStringLiteral("FactorHaID"), kv(invoiceLine)},
                          {QStringLiteral("RadifeSanadID"), kv(receiptRow)},
                          {QStringLiteral("AnbarID"), store},
                          {QStringLiteral("Shomareh"), QString::number(77000 + m_invoices)},
                          {QStringLiteral("Date"), text(day)},
                          {QStringLiteral("Meghdar"), decimal(quantity)},
                          {QStringLiteral("Res2f"), QStringLiteral("1")}});
        }
    }

    static QVariant warehouse(int serial) { return k101(serial); }

private:
    Database &m_db;
    int m_today = 0, m_year = 0, m_invoices = 0;
};

// Works in order of dependence: all request rows are looked up first, the stage catalogue comes
// before the masters' plans, and the masters before the orders that carry their keys. Moving a
// block must keep that order.
void fill(Database &d)
{
    Demo demo(d);
    using L = Demo::Line;
    // Serials rather than keys: warehouse() turns 1 into the key 1.101.
    constexpr int rawMaterials = 1, bottlesAndCaps = 2, packaging = 4;

    // Approved purchase request rows.
    const Demo::RequestRow pp = demo.requestRow(u"گرانول پلي پروپيلن گريد تزريقي");   // 10000, two shipments
    const Demo::RequestRow masterbatch = demo.requestRow(u"مستربچ سفيد پايه پلي پروپيلن");   // 300
    const Demo::RequestRow sles = demo.requestRow(u"سديم لوريل اتر سولفات درجه يك");   // 2000
    const Demo::RequestRow bottle = demo.requestRow(u"بطري پت 500 سي سي شفاف");   // 30000, structured
    const Demo::RequestRow bigCarton = demo.requestRow(u"كارتن پنج لايه 40x50x35 چاپدار");   // 2000
    const Demo::RequestRow smallCarton = demo.requestRow(u"كارتن سه لايه 30x40x30 ساده");   // 1500

    // The follow-up demo ordered half the granule and all the masterbatch.
    // A final order with its delivery plan, permits and invoices; its
    // masterbatch line brings its row to exactly 110 percent.
    const int dayA = demo.after(pp.requestDay, 5);
    const Key a = demo.order({orders::Plain, orders::Final, supplier(2), dayA, {}, {}, false, 0, u"زهرا محمدي", "1850000000"});
    // The key is kept because the two deliveries and both invoices below hang on this line; the
    // masterbatch line has none of these, so its key is dropped.
    const Key aPp = demo.line(a, dayA, {&pp, {}, "3500", "285000", 1, false, u"تحويل در دو نوبت"});
    // The request row is 300 and the follow-up demo orders all of it, so 30 more makes 330,
    // exactly 110 percent. Any larger quantity would pass that mark.
    demo.line(a, dayA, {&masterbatch, {}, "30", "1150000"});
    // The two shipments add up to the line: 2000 + 1500 = 3500. When the request is recent,
    // after() moves both dates back to today and they fall on the same day.
    demo.delivery(aPp, demo.after(dayA, 10), "2000", demo.warehouse(rawMaterials), u"نوبت اول");
    demo.delivery(aPp, demo.after(dayA, 25), "1500", demo.warehouse(rawMaterials), u"نوبت دوم");
    demo.permits(a, dayA);
    // Invoices the first shipment in full, 2000 at the order's price, and leaves 1500 of the line
    // without a final invoice.
    demo.invoice(supplier(2), demo.after(dayA, 12), 4, {{aPp, "2000", "285000"}}, demo.warehouse(rawMaterials));
    // Cancelled, so no store is passed and no receipt arises.
    demo.invoice(supplier(2), demo.after(dayA, 13), 6, {{aPp, "500", "285000"}});

    // A temporary order on the rest of the granule: 100 short of its limit.
    const int dayB = demo.after(sles.requestDay, 6);
    // The later of the two days is used because the order also takes granule: it must not be dated
    // before order a or before either request. With dayA at 100 and dayB at 96, both the order and
    // its lines are dated 100.
    const Key b = demo.order({orders::Plain, orders::Temporary, supplier(9), std::max(dayB, dayA)});
    // Of the 10000 requested, 5000 are in the follow-up demo's order and 3500 in order a; with
    // these 2400 the row stands at 10900, which is 100 below the 11000 that 110 percent allows.
    demo.line(b, std::max(dayB, dayA), {&pp, {}, "2400", "290000"});
    // Takes the whole request row of 2000, exactly 100 percent.
    demo.line(b, std::max(dayB, dayA), {&sles, {}, "2000", "92000", 1, false, u"بشكه 200 ليتري"});

    // The stage catalogue.
    const Key design = demo.stage("10", u"طراحي و ساخت قالب", 30, u"");
    const Key sample = demo.stage("20", u"ساخت نمونه", 20, u"");
    const Key approval = demo.stage("30", u"تاييد نمونه", 7, u"آزمايشگاه كنترل كيفيت");
    const Key production = demo.stage("40", u"توليد انبوه", 45, u"");
    // The 0 becomes NULL in the catalogue, which makes this the stage without a standard duration.
    const Key handover = demo.stage("50", u"تحويل نهايي", 0, u"مدت بر حسب برنامه حمل");

    // The bottle master: current, flagged, not yet decided.
    const int dayM1 = demo.after(bottle.requestDay, 3);
    // Flagged with decision 0, so it is stored as waiting: TaeedShavad 1 and VaziateTaeed NULL.
    const Key m1 = demo.order({orders::Master, orders::Temporary, supplier(10), dayM1, {}, {}, true, 0, u"زهرا محمدي",
                               "4500000000"});
    // Covers the full 30000 of the request row and has no price, so Gheymat is NULL.
    demo.line(m1, dayM1, {&bottle, {}, "30000", nullptr, 3, false, u"سفارش چارچوبي ظروف شامپو"});
    // The places run 1, 2, 3 without the approval stage, and the durations add up to 30 + 20 + 60
    // = 110 days.
    demo.planStage(m1, design, 1, 30);
    demo.planStage(m1, sample, 2, 20);
    demo.planStage(m1, production, 3, 60, u"در سه محموله");

    // The carton master: final, flagged, decided "buy".
    const int dayM2 = demo.after(bigCarton.requestDay, 4);
    // Dated no earlier than the bottle master. The same maximum is repeated for the lines and for
    // dayP2, so a change here has to be made there too.
    const Key m2 = demo.order({orders::Master, orders::Final, supplier(4), std::max(dayM2, dayM1), {}, {}, true, 3});
    demo.line(m2, std::max(dayM2, dayM1), {&bigCarton, {}, "2000", nullptr, 1});
    demo.line(m2, std::max(dayM2, dayM1), {&smallCarton, {}, "1500", nullptr, 1});
    demo.planStage(m2, approval, 1, 7);
    demo.planStage(m2, handover, 2, 0);

    // Plain orders under the masters' stages.
    const int dayP1 = demo.after(dayM1, 2);
    // An order under a master names the master's own supplier, here 10, and a stage from its plan;
    // sample is the second stage of m1.
    const Key p1 = demo.order({orders::Plain, orders::Temporary, supplier(10), dayP1, m1, sample});
    // These goods have no structure, so the line below is not weighed; asking for a weight would
    // stop the run in line().
    const Demo::Goods smallBottle = demo.goods(u"بطري پلي پروپيلن 250 سي سي شفاف");
    demo.line(p1, dayP1, {nullptr, smallBottle, "500", "42000", 3, false, u"نمونه بدون ساختار"});
    // Looked up as goods, not through the request row above, so lines built on it keep
    // DarkhastHaID NULL although the same bottle was requested.
    const Demo::Goods bottleGoods = demo.goods(u"بطري پت 500 سي سي شفاف");
    // The one line here that is weighed. It needs a version of the bottle's structure in force on
    // dayP1.
    demo.line(p1, dayP1, {nullptr, bottleGoods, "1000", "38000", 3, true, u"نمونه طبق ساختار"});

    const int dayP2 = demo.after(std::max(dayM2, dayM1), 2);
    const Key p2 = demo.order({orders::Plain, orders::Final, supplier(4), dayP2, m2, handover});
    // Invoiced below for all 100, so nothing of this line is left open.
    const Key full = demo.line(p2, dayP2, {nullptr, demo.goods(u"كارتن پنج لايه 40x50x35 چاپدار"), "100", "78000"});
    // Invoiced below for 99.5 of 100, which leaves 0.5 open: a remainder smaller than one unit.
    const Key open = demo.line(p2, dayP2, {nullptr, demo.goods(u"كارتن سه لايه 30x40x30 ساده"), "100", "52000"});
    demo.delivery(full, demo.after(dayP2, 7), "100", demo.warehouse(packaging));
    // Both lines go on one invoice and one receipt, each with its own receipt row.
    demo.invoice(supplier(4), demo.after(dayP2, 8), 4, {{full, "100", "78000"}, {open, "99.5", "52000"}},
                 demo.warehouse(packaging));

    // Send-and-receive orders under the bottle master's production stage.
    const Demo::Goods pet = demo.goods(u"گرانول پت گريد بادي");
    const Demo::Goods cap = demo.goods(u"درب پيچي 28 ميلي متر سفيد");
    // Free goods again: the 320 sent out in k2 are not tied to the granule's request row, which
    // stays at 10900.
    const Demo::Goods ppGoods = demo.goods(u"گرانول پلي پروپيلن گريد تزريقي");
    const int dayK1 = demo.after(dayM1, 3);
    const Key k1 = demo.order({orders::SendReceive, orders::Final, supplier(10), dayK1, m1, production});
    // The line's own goods and quantity are what is sent, 760 of granule at the price per its
    // unit; the bottles made from it are set by name below.
    L sent{nullptr, pet, "760", "9500000", 3, false, u"دمش بطري از گرانول ارسالي"};
    sent.received = bottleGoods;
    sent.receivedQuantity = "30000";
    sent.loss = "1.5";
    // 760 times 40 is 30400, somewhat above the 30000 received. Both figures are stored as typed,
    // so changing one does not adjust the other.
    sent.factor = "40";
    const Key k1Line = demo.line(k1, dayK1, sent);
    demo.delivery(k1Line, demo.after(dayK1, 15), "30000", demo.warehouse(bottlesAndCaps));
    // Runs after the line is stored, and its permit row carries the 30000 bottles along with the
    // granule sent.
    demo.permits(k1, dayK1);

    const int dayK2 = demo.after(dayM1, 4);
    const Key k2 = demo.order({orders::SendReceive, orders::Temporary, supplier(10), dayK2, m1, production});
    L caps{nullptr, ppGoods, "320", "6500000", 3, false, u"تزريق درب"};
    caps.received = cap;
    caps.receivedQuantity = "100000";
    caps.loss = "2";
    // Here the figures meet exactly: 320 times 312.5 is 100000, the quantity of caps received.
    caps.factor = "312.5";
    demo.line(k2, dayK2, caps);
}

// After the structures (265) and the site preferences (270).
const bool registered = db::DemoData::add({275, QStringLiteral("tSefaresh"), fill});

} // namespace
