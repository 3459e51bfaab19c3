-- The income types as the income screen looks them up.
CREATE VIEW IncomeType AS
SELECT InComeTypeId, InComeTypeCode, InComeTypeDesc AS IncomeTypeDesc
FROM tIncomeType;

-- The total of each income's payments.
CREATE VIEW vw_IncomeAmount AS
SELECT IncomeId AS InComeId, ROUND(SUM(Amount), 4) AS Amount
FROM tInComeD
GROUP BY IncomeId;
