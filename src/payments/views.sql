-- The income types as the income screen looks them up.
CREATE VIEW IncomeType AS
SELECT InComeTypeId, InComeTypeCode, InComeTypeDesc AS IncomeTypeDesc
FROM tIncomeType;

-- The total of each income's payments.
CREATE VIEW vw_IncomeAmount AS
SELECT IncomeId AS InComeId, ROUND(SUM(Amount), 4) AS Amount
FROM tInComeD
GROUP BY IncomeId;

-- The treasury's pay orders, one row each with its latest cheque (by date,
-- then the later cheque), as cheque requests and their reports read them.
CREATE VIEW _vw_Khazaneh_PayOrder AS
SELECT o.OrderID, o.OrderNo, o.PayCode, c.ChequeNumber, c.ChequeDate, c.ChequeAmount, o.Payamount, o.ExportFor,
       o.Babat, o.EbtalDesc, o.EbtalDate, o.Ebtaled, s.StepName AS CurrentStepName,
       l.LocationName AS CurrentLocationName, cs.StatusName AS ChequeStatusName, c.StatusID,
       c.ChequeNumber AS chequeno, c.StepDate
FROM Khazaneh.PayOrder o
INNER JOIN Khazaneh.Step s ON s.StepID = o.CurrentStepID
INNER JOIN Khazaneh.Location l ON l.LocationID = o.CurrentLocationID
LEFT JOIN Khazaneh.Cheque c ON c.OrderID = o.OrderID
    AND NOT EXISTS (SELECT 1 FROM Khazaneh.Cheque n WHERE n.OrderID = o.OrderID
                    AND (COALESCE(n.ChequeDate, '') > COALESCE(c.ChequeDate, '')
                         OR (COALESCE(n.ChequeDate, '') = COALESCE(c.ChequeDate, '') AND n.ChequeID > c.ChequeID)))
LEFT JOIN Khazaneh.ChequeStatus cs ON cs.StatusID = c.StatusID;

-- Pay-order types; TypeID as tDarkhastCheck.res2f keeps it (text).
CREATE VIEW __vw_PayOrderType AS
SELECT CAST(TypeID AS VARCHAR(10)) AS TypeID, TypeName
FROM Khazaneh.PayOrderType;

CREATE VIEW vw_khazaneh_PayOrderEbtal AS
SELECT EbtalID, EbtalDesc
FROM Khazaneh.EbtalReason;

-- The invoices as a cheque request's line shows them, with what is still
-- free to request (requests that are not void count).
CREATE VIEW vw_Factors_For_DarkhastCheck AS
SELECT f.FactorSN, 'شماره فاكتور: ' || COALESCE(f.FactorNO, '') || ' - ' || f.Date AS FactorNoName, f.FactorNO AS FactorNo,
       f.SaderKonandehID, f.TahvilGirandehID, f.CurrencyID,
       ROUND(COALESCE(CASE WHEN f.NoeFactorID IN (1.842, 2.842) THEN f.Price ELSE f.Mablagh END, 0)
             - COALESCE((SELECT SUM(h.Mablagh) FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d
                         ON d.DarkhastCheckSN = h.DarkhastCheckID WHERE h.FactorID = f.FactorSN AND d.Vaziyat <> 6), 0), 4)
           AS Mandeh
FROM tFactor f;

-- The production contracts as a line shows them, with what is still free.
CREATE VIEW vw_Gharardads_For_DarkhastCheck AS
SELECT g.GharardadSN, 'قرارداد ' || CAST(g.GharardadNO AS VARCHAR(20)) || ' - ' || COALESCE(g.Sharh, '') AS GharardadNoName,
       g.GharardadNO AS GharardadNo, g.TarafeGharardadID,
       ROUND(COALESCE(g.Mablagh, 0)
             - COALESCE((SELECT SUM(h.Mablagh) FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d
                         ON d.DarkhastCheckSN = h.DarkhastCheckID WHERE h.GharardadID = g.GharardadSN AND d.Vaziyat <> 6), 0), 4)
           AS Mandeh
FROM tGharardad g
WHERE g.IsProduction = 1;

-- Each supplier as the balance list shows and picks him: "000123 - name".
CREATE VIEW vw_PeymankarLabel AS
SELECT PeymankarSN, PeymankarNo, fnc_ZeroPad(PeymankarNo, 6) || ' - ' || Sharh AS Supplier
FROM tPeymankar;

-- The stock the stores hold of each supplier's goods, as the supplier
-- statement prints it: per supplier, store and contract type, the goods of
-- his final price lists that the store holds, their stock and the stock at
-- the net purchase price of the latest final list holding each goods (on
-- equal start dates the larger key, in one list its first row). It reads
-- the stores' and the procurement tables: on PostgreSQL it lives in the
-- users database Common, on SQLite (which keeps no view over another
-- database) it is a TEMP view of each connection.
-- @postgres
CREATE VIEW Common.vw_RptMjd AS
-- @sqlite
CREATE VIEW vw_RptMjd AS
-- @all
SELECT p.PeymankarNo,
       p.Supplier AS Peymankar,
       st.sName,
       COALESCE(n.Sharh, '') AS NoeGharardad,
       COUNT(*) AS CountProduct,
       ROUND(SUM(ss.Mojoodi), 4) AS SumMojoodi,
       ROUND(SUM(ss.Mojoodi * pr.FinalPrice), 4) AS SumBuyPriceMojoodi
FROM vw_PeymankarLabel p
INNER JOIN tGharardad g ON g.TarafeGharardadID = p.PeymankarSN AND g.Vaziyat = 2 AND g.IsProduction = 0
INNER JOIN tGharardadHa h ON h.GharardadId = g.GharardadSN
INNER JOIN vw_GharardadHaPrice pr ON pr.GharardadHaSN = h.GharardadHaSN
INNER JOIN Pos.StoreStock ss ON ss.ProductId = h.KalaID AND ss.Mojoodi <> 0
INNER JOIN Pos.Store st ON st.Identifier = ss.Identifier
LEFT JOIN tNoeGharardad n ON n.NoeGharardadSN = g.NoeGharardadID
WHERE NOT EXISTS (SELECT 1 FROM tGharardad g2
                  INNER JOIN tGharardadHa h2 ON h2.GharardadId = g2.GharardadSN
                  WHERE g2.TarafeGharardadID = g.TarafeGharardadID AND g2.Vaziyat = 2 AND g2.IsProduction = 0
                    AND h2.KalaID = h.KalaID
                    AND (g2.AzDate > g.AzDate
                         OR (g2.AzDate = g.AzDate AND g2.GharardadSN > g.GharardadSN)
                         OR (g2.GharardadSN = g.GharardadSN AND h2.GharardadHaSN < h.GharardadHaSN)))
GROUP BY p.PeymankarSN, p.PeymankarNo, p.Supplier, st.Identifier, st.sName, n.NoeGharardadSN, n.Sharh;
