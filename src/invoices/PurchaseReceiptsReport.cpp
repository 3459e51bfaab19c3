#include "invoices/PurchaseReceiptsReport.h"

#include "db/NumberFormat.h"
#include "invoices/ReceiptRemainder.h"

namespace invoices::reports {

namespace {

// What invoices took of the receipt row r, and its links to invoice lines:
// read per row shown (the server leaves them until a row is read, past the
// ordering), not joined and grouped over every row of the range before the
// first shows.
const QString kLinks = QStringLiteral("FROM tFactorHaXSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN");
const QString kLinked = QStringLiteral("(SELECT COALESCE(SUM(x.Meghdar), 0) %1)").arg(kLinks);

// What invoices took of the row: what its links took, or all of it while a
// store invoice that is not void names its receipt (such an invoice takes
// its receipt whole and no line may link to it, as the receipt pickers
// decide): such a row waits for no invoice.
db::stock::Fragment invoiced()
{
    const db::stock::Fragment store = receipts::takenByStoreInvoice(QStringLiteral("r.SanadID"));
    return {QStringLiteral("(CASE WHEN %1 THEN COALESCE(r.MeghdareVaredeh, 0) ELSE %2 END)").arg(store.text, kLinked),
            store.params};
}

} // namespace

db::ReportQuery purchaseReceiptsQuery(const PurchaseReceiptsFilter &f)
{
    db::ReportQuery q;
    const db::stock::Fragment taken = invoiced();
    q.selectWith(QStringLiteral("t.Dsc AS Tarakonesh, s.Shomareh, fnc_ShowDate(s.Date) AS Date, ts.Dsc AS TarafeSanad,"
                                " a.Dsc AS Anbar, nk.Dsc AS NoeKala, g.Dsc AS GKala, k.KalaCode, k.Dsc AS KalaDsc,"
                                " r.MeghdareVaredeh, v.Dsc AS Vahed, %1 AS SumFactor,"
                                " (SELECT COUNT(x.Meghdar) %2) AS CountFactor, r.RadifeSanadSN")
                     .arg(taken.text, kLinks),
                 taken.params);
    // A row whose goods are unknown still shows, with empty goods columns.
    q.from = QStringLiteral("vw_aRadifeSanad r"
                            " INNER JOIN vw_aSanad s ON r.SanadID = s.SanadSN"
                            " INNER JOIN vw_aTarakonesh t ON t.TarakoneshID = s.TarakoneshID"
                            " LEFT OUTER JOIN vw_aTarafeSanad ts ON s.TarafeSanadID = ts.TarafeSanadSN"
                            " LEFT OUTER JOIN vw_aKala k ON r.KalaID = k.KalaSN"
                            " LEFT OUTER JOIN vw_aNoeKala nk ON nk.NoeKalaSN = k.NoeKalaID"
                            " LEFT OUTER JOIN vw_aAnbar a ON s.AnbarID = a.AnbarSN"
                            " LEFT OUTER JOIN vw_aVahedeSanjesh v ON k.VahedeSanjeshID = v.VahedeSanjeshSN"
                            " LEFT OUTER JOIN vw_aGorooheKala g ON k.GorooheKalaID = g.GorooheKalaSN");
    q.orderBy = QStringLiteral("t.Dsc, s.Shomareh, nk.Dsc, g.GorooheKalaCode, k.KalaCode");
    // A warehouse missing from the list has no ISPeymankari: never listed.
    q.where(
        QStringLiteral("r.ESVaziyat IS NULL AND s.Vaziyat = 4 AND ((s.TarakoneshID IN (1, 4) AND a.ISPeymankari = 0)"
                       " OR (s.TarakoneshID IN (1, 3) AND a.ISPeymankari = 1))"));
    q.between(QStringLiteral("s.Date"), f.fromDate, f.toDate);
    q.inList(QStringLiteral("k.NoeKalaID"), f.goodsTypes);
    // A number typed with Persian or Arabic-Indic digits is the same number.
    const auto number = [](const QString &typed) {
        return QVariant::fromValue(db::ReportQuery::leadingNumber(NumberFormat::latinDigits(typed)));
    };
    if (!f.fromNumber.trimmed().isEmpty())
        q.where(QStringLiteral("s.Shomareh >= ?"), {number(f.fromNumber)});
    if (!f.toNumber.trimmed().isEmpty())
        q.where(QStringLiteral("s.Shomareh <= ?"), {number(f.toNumber)});
    if (f.fromGroupCode)
        q.where(QStringLiteral("g.GorooheKalaCode >= ?"), {*f.fromGroupCode});
    if (f.toGroupCode)
        q.where(QStringLiteral("g.GorooheKalaCode <= ?"), {*f.toGroupCode});
    q.codeBound(QStringLiteral("k.KalaCode"), ">=", f.fromGoodsCode);
    q.codeBound(QStringLiteral("k.KalaCode"), "<=", f.toGoodsCode);
    if (f.party)
        q.where(QStringLiteral("ts.TarafeSanadSN = ?"), {QVariant::fromValue(*f.party)});
    q.inList(QStringLiteral("s.TarakoneshID"), f.kinds);
    // Both sides at the quantities' scale: SQLite keeps them as REAL.
    if (f.openOnly)
        q.where(QStringLiteral("ROUND(r.MeghdareVaredeh, 4) > ROUND(%1, 4)").arg(taken.text), taken.params);
    return q;
}

} // namespace invoices::reports
