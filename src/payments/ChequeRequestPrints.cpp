#include "payments/ChequeRequestPrints.h"

#include "db/TextList.h"

namespace payments::cheques {

namespace {

// The rows of a list, each a number `Nm` with its place `Ord`; `%1` stands
// for the request's key. Numbers of the same date come shortest first, so
// that "9" comes before "10".
QString orderedNumbers(NumberList list)
{
    switch (list) {
    case NumberList::Invoices:
        return QStringLiteral(
            "SELECT f.FactorNO AS Nm, ROW_NUMBER() OVER (ORDER BY f.Date, LENGTH(f.FactorNO), f.FactorNO, f.FactorSN) AS Ord"
            " FROM tFactor f"
            " WHERE f.FactorNO IS NOT NULL"
            " AND EXISTS (SELECT 1 FROM tDarkhastCheckHa h WHERE h.FactorID = f.FactorSN AND h.DarkhastCheckID = %1)"
            " ORDER BY Ord");
    case NumberList::InvoiceReceipts:
        // A store invoice names its receipt itself; the lines of the other
        // invoices are tied to receipt rows.
        return QStringLiteral(
            "SELECT r.Nm, ROW_NUMBER() OVER (ORDER BY MIN(r.Dt), LENGTH(r.Nm), r.Nm) AS Ord FROM ("
            " SELECT x.Shomareh AS Nm, x.Date AS Dt FROM tDarkhastCheckHa h"
            " INNER JOIN tFactorHa fh ON fh.FactorID = h.FactorID"
            " INNER JOIN tFactorHaXSanad x ON x.FactorHaID = fh.FactorHaSN"
            " WHERE h.DarkhastCheckID = %1"
            " UNION ALL"
            " SELECT CAST(s.Shomareh AS VARCHAR(20)), s.Date FROM tDarkhastCheckHa h"
            " INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
            " INNER JOIN Anbar.aSanad s ON s.SanadSN = f.SanadId"
            " WHERE h.DarkhastCheckID = %1) r"
            " WHERE r.Nm IS NOT NULL GROUP BY r.Nm ORDER BY Ord");
    case NumberList::Contracts:
        return QStringLiteral(
            "SELECT CAST(g.GharardadNO AS VARCHAR(20)) AS Nm,"
            " ROW_NUMBER() OVER (ORDER BY g.AzDate, g.GharardadNO, g.GharardadSN) AS Ord"
            " FROM tGharardad g"
            " WHERE EXISTS (SELECT 1 FROM tDarkhastCheckHa h WHERE h.GharardadID = g.GharardadSN AND h.DarkhastCheckID = %1)"
            " ORDER BY Ord");
    case NumberList::ContractReceipts:
        return QStringLiteral(
            "SELECT x.Shomareh AS Nm, ROW_NUMBER() OVER (ORDER BY MIN(x.Date), LENGTH(x.Shomareh), x.Shomareh) AS Ord"
            " FROM tGharardadHaXSanad x"
            " INNER JOIN tGharardadHa gh ON gh.GharardadHaSN = x.GharardadHaID"
            " WHERE x.Shomareh IS NOT NULL"
            " AND EXISTS (SELECT 1 FROM tDarkhastCheckHa h WHERE h.GharardadID = gh.GharardadId AND h.DarkhastCheckID = %1)"
            " GROUP BY x.Shomareh ORDER BY Ord");
    }
    return {};
}

} // namespace

QString numberListSql(db::Engine engine, NumberList list, const QString &requestKey)
{
    return db::textListOf(engine, QStringLiteral("tl.Nm"), QStringLiteral(" - "), orderedNumbers(list).arg(requestKey),
                          QStringLiteral("tl.Ord"));
}

QString chequeRequestPrintSql(db::Engine engine)
{
    const QString key = QStringLiteral("d.DarkhastCheckSN");
    const auto part = [&](const char16_t *caption, NumberList list) {
        return QStringLiteral("COALESCE('%1' || %2, '')").arg(QString::fromUtf16(caption), numberListSql(engine, list, key));
    };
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
        .arg(part(u" فاكتور  ", NumberList::Invoices), part(u" رسيد  ", NumberList::InvoiceReceipts),
             part(u" قرارداد / پيش فاکتور ", NumberList::Contracts), part(u" رسيد ", NumberList::ContractReceipts));
}

QString summarySql()
{
    return QStringLiteral("SELECT * FROM vw_DCH_Header WHERE DarkhastCheckSN = ?");
}

QString summaryInvoicesSql()
{
    return QStringLiteral("SELECT * FROM vw_DCH_List_Factors WHERE DarkhastCheckID = ? ORDER BY FactorNO, FactorSN");
}

QString summaryDocumentsSql()
{
    return QStringLiteral("SELECT * FROM vw_DCH_List_Sanads WHERE DarkhastCheckID = ? ORDER BY Shomareh, SanadSN");
}

QString invoicesPrintSql()
{
    return QStringLiteral("SELECT * FROM vw_Factor_DCHFactors_DCH WHERE DarkhastCheckSN = ? ORDER BY FactorNO, FactorSN");
}

// A line without goods of the goods list (a petty-cash line) prints its
// own name instead of dropping out of the print.
QString invoiceGoodsSql()
{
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
    return QStringLiteral(
        "SELECT x.FactorHaXSanadSN, x.FactorHaID, x.RadifeSanadID, x.Shomareh, x.Meghdar,"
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
