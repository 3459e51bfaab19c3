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
