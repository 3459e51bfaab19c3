-- Views of the procurement database over the warehouse documents and the
-- finance database, as the invoices read them.

CREATE VIEW vw_aTarakonesh AS
SELECT TarakoneshID, Dsc, Tartib
FROM Anbar.aTarakonesh;

-- Final receipts (purchase, from a contractor, transfer) with the site of
-- their warehouse and their party.
CREATE VIEW vw_Sanad AS
SELECT s.SanadSN AS SanadId, s.Shomareh, s.Date AS SanadDate, s.MoaserDate, s.TarakoneshID, s.AnbarID,
       a.Identifier, s.TarafeSanadID AS TarafeSanadId
FROM Anbar.aSanad s
INNER JOIN Anbar.aAnbar a ON a.AnbarSN = s.AnbarID
WHERE s.Vaziyat = 4 AND s.TarakoneshID IN (1, 3, 4);

-- Final documents that send goods back to a supplier, once for each
-- supplier of their party, with the deduction they stand for: 105 returned
-- goods (1.111 "مرجوعي"), 106 a receipt's shortage (2.111 "كسري").
CREATE VIEW VW_Asnad_Reject AS
SELECT s.SanadSN, s.Shomareh, s.MoaserDate,
       CASE s.TarakoneshID WHEN 105 THEN CAST(1.111 AS NUMERIC(19,4)) WHEN 106 THEN CAST(2.111 AS NUMERIC(19,4)) END
           AS KosooratId,
       s.TarafeSanadID AS TarafeSanadId, p.PeymankarSN
FROM Anbar.aSanad s
INNER JOIN tPeymankar p ON p.TarafeSanadID = s.TarafeSanadID
WHERE s.Vaziyat = 4 AND s.TarakoneshID IN (105, 106);

CREATE VIEW vw_Currency AS
SELECT CurrencyTypeID, CurrencyTypeFr, ISRaiej
FROM SornikaFinanceDataBase.CurrencyType;

-- Each fund once for each of its users.
CREATE VIEW vwFundUsers AS
SELECT f.FundID, f.FundNo, f.Holder AS FundUser, u.IsMaster AS isMaster, u.UserID AS userid, f.KelvandarID
FROM SornikaFinanceDataBase.Fund f
INNER JOIN SornikaFinanceDataBase.FundUser u ON u.FundID = f.FundID;

-- The funds of the units.
CREATE VIEW vwFundKelvandar AS
SELECT FundID AS FundId, FundNo, Holder AS FundUser, KelvandarID
FROM SornikaFinanceDataBase.Fund;
