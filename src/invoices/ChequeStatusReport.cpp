#include "invoices/ChequeStatusReport.h"

#include "invoices/ChequeRequestCodes.h"

namespace invoices::reports {

std::optional<QString> chequeStatusRefusal(const ChequeStatusFilter &f)
{
    if (f.fromInvoiceDate.trimmed().isEmpty() != f.toInvoiceDate.trimmed().isEmpty())
        return QStringLiteral("محدوده تاريخ فاكتور درست وارد نشده");
    if (f.fromDate.trimmed().isEmpty())
        return QStringLiteral("از تاريخ درخواست مشخص نشده است");
    if (f.toDate.trimmed().isEmpty())
        return QStringLiteral("تا تاريخ درخواست مشخص نشده است");
    return std::nullopt;
}

db::ReportQuery chequeStatusQuery(const ChequeStatusFilter &f)
{
    db::ReportQuery q;
    q.select = QStringLiteral("po.OrderNo, FDate(d.NiazDate) AS NiazDate, FDate(f.Date) AS FactorDate, f.FactorNO,"
                              " p.Sharh AS Peymankar, h.Mablagh, po.Babat, po.CurrentStepName, po.CurrentLocationName,"
                              " po.EbtalDesc, po.ChequeNumber, FDate(po.ChequeDate) AS ChequeDate, po.ChequeAmount,"
                              " po.ChequeStatusName, po.ExportFor, po.chequeno");
    // The treasury knows a request by its order number: its serial number
    // when set, otherwise its receipt number; of the pay orders of one
    // number the report shows one, so that each line is one row. An invoice
    // range given also leaves out the lines without an invoice (those
    // paying a contract).
    q.from = QStringLiteral("tDarkhastCheck d"
                            " INNER JOIN _vw_Khazaneh_PayOrder po ON CAST(po.OrderNo AS VARCHAR(30)) = %1 AND %2"
                            " INNER JOIN tPeymankar p ON d.PeymankarID = p.PeymankarSN"
                            " LEFT OUTER JOIN tDarkhastCheckHa h ON d.DarkhastCheckSN = h.DarkhastCheckID"
                            " LEFT OUTER JOIN tFactor f ON h.FactorID = f.FactorSN")
                 .arg(payments::cheques::orderNumberSql(QStringLiteral("d")),
                      payments::cheques::shownPayOrderSql(QStringLiteral("po")));
    q.orderBy = QStringLiteral("f.Date NULLS FIRST, po.OrderNo, h.DarkhastCheckHaSN");
    q.where(QStringLiteral("d.Vaziyat = ?"), {int(payments::cheques::Confirmed)});
    using DateOf = ChequeStatusFilter::DateOf;
    const QString dateColumn = f.dateOf == DateOf::Confirmed ? QStringLiteral("d.TaeedDate")
        : f.dateOf == DateOf::Needed                         ? QStringLiteral("d.NiazDate")
                                                             : QStringLiteral("po.ChequeDate");
    q.between(dateColumn, f.fromDate, f.toDate);
    if (f.status.isValid() && !f.status.isNull())
        q.where(QStringLiteral("po.StatusID = ?"), {f.status.toInt()});
    if (f.withoutCheque)
        q.where(QStringLiteral("po.chequeno IS NULL OR TRIM(po.chequeno) = ''"));
    if (!f.fromInvoiceDate.trimmed().isEmpty() && !f.toInvoiceDate.trimmed().isEmpty())
        q.between(QStringLiteral("f.Date"), f.fromInvoiceDate, f.toInvoiceDate);
    return q;
}

} // namespace invoices::reports
