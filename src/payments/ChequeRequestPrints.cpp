/*
 * Builds the SQL text behind the printed cheque request, its summary sheet and its invoices print;
 * nothing here runs a query. The statements chain by key: the request's key opens the document,
 * the summary and the invoices print, an invoice's key opens its goods, and a goods line's
 * FactorHaSN opens its receipts. The caller binds that one key and runs the statements in that
 * order. Optional tables are joined with outer joins, so a missing lookup leaves a blank column
 * and not a missing row.
 */
#include "payments/ChequeRequestPrints.h"

#include "payments/RequestNumbers.h"

namespace payments::cheques {

QString chequeRequestPrintSql(db::Engine engine)
{
    // The key goes in as a column of the outer row, not as a value, so the number lists follow the
    // request being printed and leave the statement with its single parameter.
    const QString key = QStringLiteral("d.DarkhastCheckSN");
    const auto part = [&](const char16_t *caption, NumbersOf list) {
        // In SQL a null joined with || gives null, so a list without numbers takes its caption
        // with it and COALESCE turns both into ''. Without that, one empty list would blank all
        // four in FactorsGharardads. The caption is placed inside quotes as it stands, so it must
        // not contain an apostrophe.
        return QStringLiteral("COALESCE('%1' || %2, '')")
            .arg(QString::fromUtf16(caption), requestNumbers(engine, list, key));
    };
    // Mablagh is the currency amount once CurrencyID is set and the rial amount otherwise, while
    // DarkhastCheckMablagh is selected beside it in both cases. The supplier is an inner join, so
    // a request without one prints nothing.
    return QStringLiteral(
               "SELECT d.DarkhastCheckSN, d.DarkhastCheckNO AS DarkhastCheckNo,"
               " fnc_ShowDate(d.DarkhastCheckDate) AS DarkhastCheckDate, fnc_ShowDate(d.TaeedDate) AS TaeedDate,"
               " CASE WHEN d.CurrencyID IS NULL THEN d.DarkhastCheckMablagh ELSE d.MablaghArzi END AS Mablagh,"
               " d.DarkhastCheckMablagh, d.CurrencyID, COALESCE(c.CurrencyTypeFr, 'ريال') AS CurrencyName, d.MablaghArzi,"
               " p.Sharh AS Peymankar, fnc_ShowDate(d.NiazDate) AS NiazDate, d.Tozih,"
               " %1 || %2 || %3 || %4 AS FactorsGharardads,"
               " d.Shomareh, COALESCE(d.Babat, d.Tozih) AS Babat"
               " FROM tDarkhastCheck d"
               " INNER JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID"
               " LEFT OUTER JOIN vw_Currency c ON c.CurrencyTypeID = d.CurrencyID"
               " WHERE d.DarkhastCheckSN = ?"
               " ORDER BY CAST(d.DarkhastCheckNO AS BIGINT)")
        .arg(part(u" فاكتور  ", NumbersOf::Invoices), part(u" رسيد  ", NumbersOf::InvoiceReceipts),
             part(u" قرارداد / پيش فاکتور ", NumbersOf::Contracts), part(u" رسيد ", NumbersOf::ContractReceipts));
}

QString summarySql()
{
    return QStringLiteral("SELECT * FROM vw_DCH_Header WHERE DarkhastCheckSN = ?");
}

QString summaryInvoicesSql()
{
    // This view names the request's key DarkhastCheckID, where the header view uses
    // DarkhastCheckSN; the same value is bound to both. FactorSN settles the order when two
    // invoices share a number.
    return QStringLiteral("SELECT * FROM vw_DCH_List_Factors WHERE DarkhastCheckID = ? ORDER BY FactorNO, FactorSN");
}

QString summaryDocumentsSql()
{
    return QStringLiteral("SELECT * FROM vw_DCH_List_Sanads WHERE DarkhastCheckID = ? ORDER BY Shomareh, SanadSN");
}

QString invoicesPrintSql()
{
    return QStringLiteral(
        "SELECT * FROM vw_Factor_DCHFactors_DCH WHERE DarkhastCheckSN = ? ORDER BY FactorNO, FactorSN");
}

// A line without goods of the goods list (a petty-cash line) prints its
// own name instead of dropping out of the print.
QString invoiceGoodsSql()
{
    // The unit is that of the goods when they are known and the line's own otherwise. Lines
    // without goods have no KalaCode and come last, in the order of their keys.
    return QStringLiteral(
        "SELECT fh.FactorHaSN, k.KalaCode, COALESCE(k.Dsc, fh.KalaName) AS KalaDsc, fh.Tedad, v.Dsc AS Vahed"
        " FROM tFactorHa fh"
        " LEFT OUTER JOIN vw_aKala k ON k.KalaSN = fh.KalaID"
        " LEFT OUTER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = COALESCE(k.VahedeSanjeshID, fh.VahedeSanjeshID)"
        " WHERE fh.FactorID = ?"
        " ORDER BY k.KalaCode NULLS LAST, fh.FactorHaSN");
}

// Every receipt row a line is tied to prints, whether or not the warehouse
// still knows its document, kind or warehouse.
QString goodsReceiptsSql()
{
    // The warehouse named on the tie itself wins over the one on its document. AnbarNoeAnbarDsc is
    // null as soon as the warehouse or its kind is unknown, because || passes the null on; Vazn
    // alone falls back to 0.
    return QStringLiteral("SELECT x.FactorHaXSanadSN, x.FactorHaID, x.RadifeSanadID, x.Shomareh, x.Meghdar,"
                          " fnc_ShowDate(x.Date) AS SanadDate, x.AnbarID, r.MeghdareVaredeh AS MeghdarResid,"
                          " w.VaznAzmayesh, w.VaznRadifSanad, COALESCE(w.Vazn, 0) AS Vazn,"
                          " a.Dsc AS AnbarDsc, na.Dsc AS NoeAnbarDsc, t.Dsc AS NoeSanadDsc,"
                          " a.Dsc || ' - ' || na.Dsc AS AnbarNoeAnbarDsc"
                          " FROM tFactorHaXSanad x"
                          " LEFT OUTER JOIN vw_aRadifeSanad r ON r.RadifeSanadSN = x.RadifeSanadID"
                          " LEFT OUTER JOIN vw_aSanad s ON s.SanadSN = r.SanadID"
                          " LEFT OUTER JOIN vw_aTarakonesh t ON t.TarakoneshID = s.TarakoneshID"
                          " LEFT OUTER JOIN vw_aNoeAnbar na ON na.NoeAnbarSN = s.NoeAnbarID"
                          " LEFT OUTER JOIN vw_aAnbar a ON a.AnbarSN = COALESCE(x.AnbarID, s.AnbarID)"
                          " LEFT OUTER JOIN vw_aRadifeSanad_Vazn_Resid w ON w.RadifeSanadSN = x.RadifeSanadID"
                          " WHERE x.FactorHaID = ?"
                          " ORDER BY x.FactorHaID, x.Shomareh, x.FactorHaXSanadSN");
}

} // namespace payments::cheques
