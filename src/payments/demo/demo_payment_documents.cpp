// Demo payment documents of cheque requests: the accounts CheckFinDoc reads
// (the suppliers' payables, which the store invoices credit, and cheques
// payable), and two confirmed requests of the injection-moulding contractor
// (supplier 8.101) on his production contract, with their pay orders just
// received by the treasury: 410 ready to post, 411 already posted (document
// 74000 of its year, as a sending would have posted it). Dated from days
// before today, within this year. Keys from 7401.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "invoices/demo/demo_parts.h"

namespace {

using demo::insert;
using demo::key;
using demo::decimal;
using invoices::demoparts::daysAgo;

// Serial of the contractor. The payee code 1008 and the payee name in requests() are literals that
// do not follow it, so they have to change together.
constexpr int kSupplier = 8;

// One row feeds the request, its single line, its pay order and, when posted, its document.
struct Request {
    // The serial is reused as the key in each of those tables, so it must be free in all of them.
    int serial, number;
    // A larger count is an earlier day: 187 and 186 mean confirmed one day after the request was
    // written, so confirmed must not exceed date.
    int date, confirmed;   // days before today
    // Written to the request, its line and its pay order alike, which keeps the three in
    // agreement.
    const char *amount;
    bool posted;
};

// Both kinds are needed: 410 leaves a document to be posted, and 411 shows one that already
// exists.
const Request kRequests[] = {
    {7401, 410, 187, 186, "45000000", false},
    {7402, 411, 185, 184, "30000000", true},
};

// Runs before requests(), because post() copies lines from CheckFinDoc, which takes its accounts
// from these settings.
void accounts(db::Database &d)
{
    // Account 21201 is added before the second update below refers to it; 21101 is not added here.
    insert(d, QStringLiteral("SornikaFinanceDataBase.AccMoin"), {QStringLiteral("MoinCode"), QStringLiteral("Title")},
           {QStringLiteral("21201"), QStringLiteral("اسناد پرداختني تجاري")});
    // The updates change existing rows of RefID 0 and add none, so the settings for kinds 5 and 6
    // must already be there.
    d.exec(QStringLiteral("UPDATE tFactorSanadAccount SET Moin = '21101' WHERE AccountKind = 5 AND RefID = 0"));
    d.exec(QStringLiteral("UPDATE tFactorSanadAccount SET Moin = '21201' WHERE AccountKind = 6 AND RefID = 0"));
}

// The document as the channel posts it: CheckFinDoc's lines in their order.
void post(db::Database &d, const Request &r, int number)
{
    // The same key in two roles: the document takes its request's serial, so one can be found from
    // the other.
    const QVariant request = key(r.serial, 101), sanad = key(r.serial, 101);
    const QString date = daysAgo(r.date);
    const QString supplier = d.scalar(QStringLiteral("SELECT Sharh FROM tPeymankar WHERE PeymankarSN = ?"), {key(kSupplier, 101)})
                                 .toString()
                                 .trimmed();
    // The document is dated on the request's day and made on the confirmation day. SanadYear is
    // parsed from SanadDate, so the two agree even when the days fall near a change of year.
    insert(d, QStringLiteral("SornikaFinanceDataBase.Sanad"),
           {QStringLiteral("SanadID"), QStringLiteral("SanadYear"), QStringLiteral("SanadNo"), QStringLiteral("SanadDate"),
            QStringLiteral("Sharh"), QStringLiteral("Kind"), QStringLiteral("SubSystem"), QStringLiteral("SysName"),
            QStringLiteral("HostName"), QStringLiteral("UserID"), QStringLiteral("MakeDate")},
           {sanad, jalali::parse8(date).value_or(jalali::JDate{}).year, number, date,
            QStringLiteral("اسناد پرداختني ") + supplier, 25, 10, QStringLiteral("كلوندار"), QStringLiteral("demo"), 106,
            daysAgo(r.confirmed)});
    // Reads the lines back for the request just inserted instead of repeating accounts and amounts
    // here. The full ordering keeps the row numbers the same from one filling to the next.
    const db::RecordSet lines =
        d.query(QStringLiteral("SELECT * FROM CheckFinDoc WHERE DarkhastCheckSn = ? ORDER BY row, Bes, Moin, Sharh"), {request});
    // RowNo starts at 1 while the record set counts from 0. If the query finds nothing, the
    // document is left with a header and no lines.
    for (int l = 0; l < lines.rowCount(); ++l)
        insert(d, QStringLiteral("SornikaFinanceDataBase.SanadRow"),
               {QStringLiteral("SanadID"), QStringLiteral("RowNo"), QStringLiteral("Moin"), QStringLiteral("Tafzili"),
                QStringLiteral("MarkazCode"), QStringLiteral("Sharh"), QStringLiteral("Bed"), QStringLiteral("Bes"),
                QStringLiteral("Amount")},
               {sanad, l + 1, lines.value(l, u"Moin"), lines.value(l, u"Tafzili"), lines.value(l, u"MarkazCode"),
                lines.value(l, u"Sharh"), lines.value(l, u"Bed"), lines.value(l, u"Bes"), lines.value(l, u"Amount")});
    // Ties the document to its request, which marks 411 as posted; 410 gets no such row.
    insert(d, QStringLiteral("SornikaFinanceDataBase.SanadSource"), {QStringLiteral("SanadID"), QStringLiteral("DarkhastCheckSn")},
           {sanad, request});
}

void requests(db::Database &d)
{
    // The request goes in first, then its line, its pay order and at last its document, which is
    // built from what is already stored.
    for (const Request &r : kRequests) {
        const QVariant request = key(r.serial, 101);
        // The pay code is PO and the serial padded to six digits, so 7401 gives PO007401.
        insert(d, QStringLiteral("tDarkhastCheck"),
               {QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckNO"), QStringLiteral("DarkhastCheckDate"),
                QStringLiteral("TaeedDate"), QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("HazinehID"),
                QStringLiteral("PeymankarID"), QStringLiteral("PayCode"), QStringLiteral("res2f"), QStringLiteral("DarVajh"),
                QStringLiteral("Babat"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID")},
               {request, QString::number(r.number), daysAgo(r.date), daysAgo(r.confirmed),
                decimal(r.amount), key(1, 111), key(kSupplier, 101), QStringLiteral("PO%1").arg(r.serial, 6, 10, QLatin1Char('0')),
                QStringLiteral("1"), QStringLiteral("شركت تزريق پلاستيك نگين"), QStringLiteral("قسط قرارداد توليد"), 2,
                key(1, 101)});
        // One line carries the whole amount, so lines and request total the same. Contract 64001
        // is the one the cheque requests' demo inserts.
        insert(d, QStringLiteral("tDarkhastCheckHa"),
               {QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("DarkhastCheckID"), QStringLiteral("GharardadID"),
                QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
               {request, request, key(64001, 101), decimal(r.amount), QStringLiteral("قسط قرارداد توليد")});
        // PayCode must be built exactly as in the request above, since both rows carry it. OrderID
        // is the bare serial, not a key with a fraction, and the order is dated on the
        // confirmation day.
        insert(d, QStringLiteral("Khazaneh.PayOrder"),
               {QStringLiteral("OrderID"), QStringLiteral("OrderNo"), QStringLiteral("OrderDate"), QStringLiteral("PayeeCode"),
                QStringLiteral("ExportFor"), QStringLiteral("Payamount"), QStringLiteral("Babat"), QStringLiteral("TypeID"),
                QStringLiteral("PayCode"), QStringLiteral("CurrentStepID"), QStringLiteral("CurrentLocationID"),
                QStringLiteral("InsertUser"), QStringLiteral("InsertDate")},
               {r.serial, r.number, daysAgo(r.confirmed), QStringLiteral("1008"),
                QStringLiteral("شركت تزريق پلاستيك نگين"), decimal(r.amount), QStringLiteral("قسط قرارداد توليد"), 1,
                QStringLiteral("PO%1").arg(r.serial, 6, 10, QLatin1Char('0')), 1, 1, 106, daysAgo(r.confirmed)});
        // Must stay after the inserts above. The number is a constant, so a second posted request
        // would share 74000 with the first and needs a number of its own.
        if (r.posted)
            post(d, r, 74000);
    }
}

// The accounts come first, or the document of 411 would be built from the settings as they were
// before.
void fill(db::Database &d)
{
    accounts(d);
    requests(d);
}

const bool registered = db::DemoData::add({410, QStringLiteral("cheque request payment documents"), fill});

} // namespace
