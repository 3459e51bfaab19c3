/*
 * Describes the production contracts' report: its captions, its hidden columns and the query that
 * feeds the grid. The three must be changed together, since captions are matched to selected
 * columns by position and hidden columns by name.
 */
#include "suppliers/ContractsReport.h"

namespace suppliers {

QStringList contractsReportCaptions()
{
    // The first, empty caption is the fixed column's; the others follow the order of the select
    // list, and the empty ones at the end stand for the hidden columns.
    return QStringLiteral("|نوع قرارداد|شرح قرارداد|شماره قرارداد|پيمانكار|از تاريخ|تا تاريخ|جمع كل|تخفيف|مبلغ كل|وضعيت"
                          "|كد كالا|شرح كالا|مقدار|واحد |وزن|تقريب|اجرت|تعداد رسيد|مجموع رسيد|مانده|||||||||")
        .split(u'|');
}

QStringList contractsReportHidden()
{
    return {QStringLiteral("GharardadSN"), QStringLiteral("KelvandarID"),   QStringLiteral("NoeGharardadID"),
            QStringLiteral("PeymankarSN"), QStringLiteral("GharardadHaSN"), QStringLiteral("KalaID"),
            QStringLiteral("Vaziyat"),     QStringLiteral("AzDate"),        QStringLiteral("TaDate")};
}

db::ReportQuery contractsReportQuery(const ContractsReportFilter &f)
{
    db::ReportQuery q;
    // The displayed columns come first, in caption order, and the hidden ones last; a column added
    // in between shifts the captions after it.
    q.select =
        QStringLiteral("NoeGharardad, Sharh, GharardadNO, Peymankar, AzDate_Text, TaDate_Text, JameKol, Takhfif,"
                       " Mablagh, Vaziyat_Text, KalaCode, KalaDsc, Tedad, Vahed, Vazn, Taghrib, Ojrat, TedadResid,"
                       " MajmooResid, Mandeh, GharardadSN, KelvandarID, NoeGharardadID, PeymankarSN, GharardadHaSN,"
                       " KalaID, Vaziyat, AzDate, TaDate");
    q.from = QStringLiteral("vw_Gharardad_Report");
    q.orderBy = QStringLiteral("NoeGharardadID, GharardadNO, Peymankar, AzDate, KalaCode");
    q.where(QStringLiteral("KelvandarID = ?"), {QVariant::fromValue(f.unit)});
    q.between(QStringLiteral("AzDate"), f.fromDate, f.toDate);
    q.inList(QStringLiteral("NoeGharardadID"), f.types);
    if (f.fromGoodsCode)
        q.where(QStringLiteral("KalaCode >= ?"), {QVariant::fromValue(*f.fromGoodsCode)});
    if (f.toGoodsCode)
        q.where(QStringLiteral("KalaCode <= ?"), {QVariant::fromValue(*f.toGoodsCode)});
    if (f.supplier)
        q.where(QStringLiteral("PeymankarSN = ?"), {QVariant::fromValue(*f.supplier)});
    // A remainder of exactly 0 counts as received, and so does a negative one. Both adds no
    // condition.
    if (f.receipts == ContractsReportFilter::Receipts::NotReceived)
        q.where(QStringLiteral("Mandeh > 0"));
    else if (f.receipts == ContractsReportFilter::Receipts::Received)
        q.where(QStringLiteral("Mandeh <= 0"));
    if (!f.subUnits.isEmpty())
        q.where(f.subUnits, f.subUnitValues);
    return q;
}

} // namespace suppliers
