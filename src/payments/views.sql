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
