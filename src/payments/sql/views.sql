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

-- The invoices as a cheque request's line shows them (number and date as
-- users read it), with what is still free to request (requests that are not
-- void count).
CREATE VIEW vw_Factors_For_DarkhastCheck AS
SELECT f.FactorSN, 'شماره فاكتور: ' || COALESCE(f.FactorNO, '') || ' - ' || fnc_ShowDate(f.Date) AS FactorNoName,
       f.FactorNO AS FactorNo,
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

-- The payment document of each cheque request, whatever its status (the
-- sending posts confirmed ones only): row 1 debits the supplier's payables
-- (Tafzili his party code), row 2 credits cheques payable, each the
-- request's amount. Accounts from tFactorSanadAccount kinds 5 and 6, the
-- cost centre of the request's unit (kind 4); a missing one leaves the code
-- empty, for the channel to name.
CREATE VIEW CheckFinDoc AS
SELECT 1 AS row, m.Moin, CAST(t.TarafeSanadCode AS VARCHAR(20)) AS Tafzili, c.MarkazCode,
       'درخواست چك ' || COALESCE(d.DarkhastCheckNO, '') || ' - ' || COALESCE(p.Sharh, '') AS Sharh,
       ROUND(COALESCE(d.DarkhastCheckMablagh, 0), 4) AS Bed, CAST(0 AS NUMERIC(19,4)) AS Bes,
       CAST(0 AS NUMERIC(19,4)) AS Amount, d.DarkhastCheckSN AS DarkhastCheckSn, d.DarkhastCheckNO AS DarkhastCheckNo
FROM tDarkhastCheck d
LEFT JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID
LEFT JOIN Anbar.aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID
LEFT JOIN tFactorSanadAccount m ON m.AccountKind = 5 AND m.RefID = 0
LEFT JOIN tFactorSanadAccount c ON c.AccountKind = 4 AND c.RefID = d.KelvandarID
UNION ALL
SELECT 2, m.Moin, CAST(NULL AS VARCHAR(20)), c.MarkazCode,
       'درخواست چك ' || COALESCE(d.DarkhastCheckNO, '') || ' - ' || COALESCE(p.Sharh, ''),
       CAST(0 AS NUMERIC(19,4)), ROUND(COALESCE(d.DarkhastCheckMablagh, 0), 4), CAST(0 AS NUMERIC(19,4)),
       d.DarkhastCheckSN, d.DarkhastCheckNO
FROM tDarkhastCheck d
LEFT JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID
LEFT JOIN tFactorSanadAccount m ON m.AccountKind = 6 AND m.RefID = 0
LEFT JOIN tFactorSanadAccount c ON c.AccountKind = 4 AND c.RefID = d.KelvandarID;

-- A cheque request as its printed summary and invoices print head it.
CREATE VIEW vw_DCH_Header AS
SELECT d.DarkhastCheckSN, d.DarkhastCheckNO AS DCHNo, fnc_ShowDate(d.DarkhastCheckDate) AS DCHDate,
       d.DarkhastCheckMablagh AS DCHMablagh, p.Sharh AS Peymankar, fnc_ShowDate(d.NiazDate) AS NiazDate,
       hz.Sharh AS NoeHazineh, d.Vaziyat,
       CASE d.Vaziyat WHEN 1 THEN 'تاييد نشده' WHEN 2 THEN 'تاييد شده' WHEN 6 THEN 'باطل شده' END AS VaziyatText
FROM tDarkhastCheck d
LEFT OUTER JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID
LEFT OUTER JOIN tHazineh hz ON hz.HazinehSN = d.HazinehID;

-- The invoices of a request, each with the amount the request asks of it
-- (Price) and the store (warehouse) of its receipt: a store invoice's own
-- receipt, else that of the first receipt row its lines are tied to.
CREATE VIEW vw_DCH_List_Factors AS
SELECT h.DarkhastCheckHaSN, h.DarkhastCheckID, f.FactorSN, f.FactorNO, fnc_ShowDate(f.Date) AS FactorDate,
       h.Mablagh AS Price, COALESCE(a.Dsc, '') AS Store
FROM tDarkhastCheckHa h
INNER JOIN tFactor f ON f.FactorSN = h.FactorID
LEFT OUTER JOIN Anbar.aSanad s ON s.SanadSN = f.SanadId
LEFT OUTER JOIN Anbar.aAnbar a ON a.AnbarSN = COALESCE(s.AnbarID,
    (SELECT x.AnbarID FROM tFactorHaXSanad x INNER JOIN tFactorHa fh ON fh.FactorHaSN = x.FactorHaID
     WHERE fh.FactorID = f.FactorSN AND x.AnbarID IS NOT NULL
     ORDER BY x.Date, x.FactorHaXSanadSN LIMIT 1));

-- The warehouse documents of a request at their rial value: the receipts of
-- its invoices (Kind 1; the rows in force, each quantity times its unit
-- value, rounded to rials) and the documents set against it (Kind 2; the
-- value the deduction holds, taken off: negative, named by the kind of
-- deduction), so that the list adds up to what the request asks.
CREATE VIEW vw_DCH_List_Sanads AS
SELECT r.DarkhastCheckID, r.SanadSN, r.Kind, s.Shomareh,
       fnc_ShowDate(s.Date) AS SanadDate, r.Price,
       CASE WHEN r.Deduction IS NULL THEN COALESCE(a.Dsc, '') ELSE r.Deduction || ' - ' || COALESCE(a.Dsc, '') END AS Anbar
FROM (
    SELECT u.DarkhastCheckID, u.SanadSN, 1 AS Kind,
           COALESCE((SELECT ROUND(SUM((v.MeghdareVaredeh + v.MeghdareSadereh) * COALESCE(v.FeeRiali, 0)), 0)
                     FROM Anbar.aRadifeSanad v
                     WHERE v.SanadID = u.SanadSN AND v.ESVaziyat IS NULL), 0) AS Price,
           CAST(NULL AS VARCHAR(100)) AS Deduction
    FROM (
        SELECT h.DarkhastCheckID, rs.SanadID AS SanadSN
        FROM tDarkhastCheckHa h
        INNER JOIN tFactorHa fh ON fh.FactorID = h.FactorID
        INNER JOIN tFactorHaXSanad x ON x.FactorHaID = fh.FactorHaSN
        INNER JOIN Anbar.aRadifeSanad rs ON rs.RadifeSanadSN = x.RadifeSanadID
        UNION
        SELECT h.DarkhastCheckID, f.SanadId
        FROM tDarkhastCheckHa h
        INNER JOIN tFactor f ON f.FactorSN = h.FactorID
        WHERE f.SanadId IS NOT NULL
    ) u
    UNION ALL
    SELECT b.DarkhastCheckID, b.SanadID, 2, -b.Mablagh, k.KosooratDesc
    FROM tDarkhastCheckHaBes b
    INNER JOIN tKosooratType k ON k.KosooratTypeSN = b.kosooratID
) r
INNER JOIN Anbar.aSanad s ON s.SanadSN = r.SanadSN
LEFT OUTER JOIN Anbar.aAnbar a ON a.AnbarSN = s.AnbarID;

-- The invoices of a request, one row each, under the request's head.
CREATE VIEW vw_Factor_DCHFactors_DCH AS
SELECT hd.DarkhastCheckSN, hd.DCHNo, hd.DCHDate, hd.DCHMablagh, hd.Peymankar, hd.NoeHazineh, hd.VaziyatText,
       fp.FactorSN, fp.FactorNo AS FactorNO, fp.Date, fp.SaderKonandeh, fp.NoeFactor, h.Mablagh
FROM vw_DCH_Header hd
INNER JOIN tDarkhastCheckHa h ON h.DarkhastCheckID = hd.DarkhastCheckSN
INNER JOIN vw_Factor_Full_Print fp ON fp.FactorSN = h.FactorID;

-- The weighed grams of a warehouse row (goods sent to or received from a
-- contractor); rows not weighed are not listed. No laboratory weighing is
-- kept, so VaznAzmayesh stays empty.
CREATE VIEW vw_aRadifeSanad_Vazn_Resid AS
SELECT RadifeSanadSN, SanadID, CAST(NULL AS NUMERIC(19,4)) AS VaznAzmayesh, Vazn AS VaznRadifSanad, Vazn
FROM Anbar.aRadifeSanad
WHERE Vazn IS NOT NULL;

-- The cheques the treasury holds ready to hand over (cheque status 2,
-- "آماده تحويل") on pay orders still live, with the day they reached that
-- step. CustomerCode: the supplier's number the pay order names.
CREATE VIEW VW_ChequePay AS
SELECT o.PayeeCode AS CustomerCode, COALESCE(p.Sharh, o.ExportFor) AS CustomerName, c.ChequeNumber,
       c.InsertDate, c.ChequeDate, c.ChequeAmount AS Amount, c.StepDate
FROM Khazaneh.Cheque c
INNER JOIN Khazaneh.PayOrder o ON o.OrderID = c.OrderID
LEFT JOIN tPeymankar p ON CAST(p.PeymankarNo AS VARCHAR(30)) = o.PayeeCode
WHERE c.StatusID = 2 AND o.Ebtaled = 0;

-- Per cheque request, the latest date of its invoices (invoice date) and
-- contracts (AzDate).
CREATE VIEW vw_DarkhastCheck_LastDate_Factor_Gharardad AS
SELECT h.DarkhastCheckID, MAX(COALESCE(NULLIF(f.Date, ''), NULLIF(g.AzDate, ''))) AS LastDateFG
FROM tDarkhastCheckHa h
LEFT JOIN tFactor f ON f.FactorSN = h.FactorID
LEFT JOIN tGharardad g ON g.GharardadSN = h.GharardadID
GROUP BY h.DarkhastCheckID;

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
