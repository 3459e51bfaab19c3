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

-- The accounting side's cost centres.
CREATE VIEW vw_Cost AS
SELECT CostID, Title AS CostDesc, MarkazCode
FROM SornikaFinanceDataBase.CostCenter;

-- The goods lines of final purchase invoices with the amount each holds: a
-- line kept in operations mode 2 the sum of its operations, any other its
-- GheymateVahed (the payable sums the same amounts, InvoiceAmounts.h); per
-- goods group of an invoice their amount and quantity, and per invoice the
-- lines' total and its last goods group.
CREATE VIEW vw_FactorDocPurchaseGroups AS
SELECT f.FactorSN, k.GorooheKalaID,
       ROUND(SUM(CASE WHEN h.res2f = '2'
                      THEN COALESCE((SELECT SUM(o.Mablagh) FROM tFactorHaAmaliat o WHERE o.FactorHaID = h.FactorHaSN), 0)
                      ELSE COALESCE(h.GheymateVahed, 0) END), 4) AS Amount,
       ROUND(SUM(COALESCE(h.Tedad, 0)), 4) AS Tedad
FROM tFactor f
INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN
INNER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID
WHERE f.Res2f IS NULL AND (f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN (1.842, 2.842)) AND f.Res4f = '4'
GROUP BY f.FactorSN, k.GorooheKalaID;

CREATE VIEW vw_FactorDocPurchaseTotals AS
SELECT FactorSN, ROUND(SUM(Amount), 4) AS Lines, MAX(GorooheKalaID) AS LastGroup
FROM vw_FactorDocPurchaseGroups
GROUP BY FactorSN;

-- The invoice's discount spread over its goods groups by their amounts,
-- each share rounded to four places and the last group taking what the
-- rounding left, so that the shares sum to the discount exactly.
CREATE VIEW vw_FactorDocPurchaseShares AS
SELECT g.FactorSN, g.GorooheKalaID, g.Amount, g.Tedad,
       CASE WHEN t.Lines = 0 THEN CASE WHEN g.GorooheKalaID = t.LastGroup THEN COALESCE(f.Takhfif, 0) ELSE 0 END
            WHEN g.GorooheKalaID = t.LastGroup
                THEN ROUND(COALESCE(f.Takhfif, 0)
                           - COALESCE((SELECT SUM(ROUND(COALESCE(f.Takhfif, 0) * o.Amount * 1.0 / t.Lines, 4))
                                       FROM vw_FactorDocPurchaseGroups o
                                       WHERE o.FactorSN = g.FactorSN AND o.GorooheKalaID <> g.GorooheKalaID), 0), 4)
            ELSE ROUND(COALESCE(f.Takhfif, 0) * g.Amount * 1.0 / t.Lines, 4) END AS Share
FROM vw_FactorDocPurchaseGroups g
INNER JOIN vw_FactorDocPurchaseTotals t ON t.FactorSN = g.FactorSN
INNER JOIN tFactor f ON f.FactorSN = g.FactorSN;

-- The accounting lines of store invoices from final on (2 to 4) and of
-- final purchase invoices, before the choice of cost centre: row 1 the
-- purchases of each goods group (Amount their quantity), row 2 the tax and
-- duties, row 3 the supplier's credit (Tafzili his party code): what the
-- invoice owes. A store invoice's figures are sums of its lines' stored
-- amounts (GheymateVahed, the quantity x unit price the program rounded
-- once, DisCount, vDisCount, Vat), the same the header's totals are summed
-- from; a purchase invoice's purchases are its lines' amounts less their
-- share of its discount, its duties are tAvarezeFactor's, and its credit
-- the lines less the discount plus the duties: its payable. Debit and
-- credit balance on both engines; ROUND only undoes SQLite's floating
-- point sums. Accounts come from tFactorSanadAccount; a missing one leaves
-- Moin empty.
CREATE VIEW vw_FactorFinDocLines AS
SELECT 1 AS row, m.Moin, CAST(NULL AS VARCHAR(20)) AS Tafzili, c.MarkazCode AS StoreMarkazCode,
       'خريد ' || g.Dsc || ' - فاكتور ' || f.FactorNO AS Sharh,
       ROUND(SUM(COALESCE(h.GheymateVahed, 0) - COALESCE(h.DisCount, 0) - COALESCE(h.vDisCount, 0)), 4) AS Bed,
       CAST(0 AS NUMERIC(19,4)) AS Bes, ROUND(SUM(h.Tedad), 4) AS Amount,
       f.Date AS DocDate, f.SaderKonandehID AS tarafesanadsn, f.FactorSN AS factorsn, f.FactorNO AS FactorNo
FROM tFactor f
INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN
INNER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID
INNER JOIN Anbar.aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
LEFT JOIN tFactorSanadAccount m ON m.AccountKind = 1 AND m.RefID = k.GorooheKalaID
LEFT JOIN tFactorSanadAccount c ON c.AccountKind = 4 AND c.RefID = f.KelvandarID
WHERE f.NoeFactorID IN (1.842, 2.842) AND f.Res4f IN ('2', '3', '4')
GROUP BY m.Moin, c.MarkazCode, g.GorooheKalaSN, g.Dsc, f.Date, f.SaderKonandehID, f.FactorSN, f.FactorNO
UNION ALL
SELECT 2, m.Moin, CAST(NULL AS VARCHAR(20)), c.MarkazCode, 'ماليات و عوارض - فاكتور ' || f.FactorNO,
       ROUND(SUM(COALESCE(h.Vat, 0)), 4), CAST(0 AS NUMERIC(19,4)), CAST(0 AS NUMERIC(19,4)),
       f.Date, f.SaderKonandehID, f.FactorSN, f.FactorNO
FROM tFactor f
INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN
LEFT JOIN tFactorSanadAccount m ON m.AccountKind = 2 AND m.RefID = 0
LEFT JOIN tFactorSanadAccount c ON c.AccountKind = 4 AND c.RefID = f.KelvandarID
WHERE f.NoeFactorID IN (1.842, 2.842) AND f.Res4f IN ('2', '3', '4')
GROUP BY m.Moin, c.MarkazCode, f.Date, f.SaderKonandehID, f.FactorSN, f.FactorNO
HAVING SUM(COALESCE(h.Vat, 0)) <> 0
UNION ALL
SELECT 3, m.Moin, CAST(t.TarafeSanadCode AS VARCHAR(20)), CAST(NULL AS VARCHAR(20)),
       'بستانكاري ' || p.Sharh || ' - فاكتور ' || f.FactorNO,
       CAST(0 AS NUMERIC(19,4)),
       ROUND(SUM(COALESCE(h.GheymateVahed, 0) - COALESCE(h.DisCount, 0) - COALESCE(h.vDisCount, 0) + COALESCE(h.Vat, 0)), 4),
       CAST(0 AS NUMERIC(19,4)), f.Date, f.SaderKonandehID, f.FactorSN, f.FactorNO
FROM tFactor f
INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN
INNER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID
LEFT JOIN Anbar.aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID
LEFT JOIN tFactorSanadAccount m ON m.AccountKind = 3 AND m.RefID = 0
WHERE f.NoeFactorID IN (1.842, 2.842) AND f.Res4f IN ('2', '3', '4')
GROUP BY m.Moin, t.TarafeSanadCode, p.Sharh, f.Date, f.SaderKonandehID, f.FactorSN, f.FactorNO
UNION ALL
SELECT 1, m.Moin, CAST(NULL AS VARCHAR(20)), c.MarkazCode, 'خريد ' || g.Dsc || ' - فاكتور ' || f.FactorNO,
       ROUND(s.Amount - s.Share, 4), CAST(0 AS NUMERIC(19,4)), s.Tedad,
       f.Date, f.SaderKonandehID, f.FactorSN, f.FactorNO
FROM vw_FactorDocPurchaseShares s
INNER JOIN tFactor f ON f.FactorSN = s.FactorSN
INNER JOIN Anbar.aGorooheKala g ON g.GorooheKalaSN = s.GorooheKalaID
LEFT JOIN tFactorSanadAccount m ON m.AccountKind = 1 AND m.RefID = s.GorooheKalaID
LEFT JOIN tFactorSanadAccount c ON c.AccountKind = 4 AND c.RefID = f.KelvandarID
UNION ALL
SELECT 2, m.Moin, CAST(NULL AS VARCHAR(20)), c.MarkazCode, 'ماليات و عوارض - فاكتور ' || f.FactorNO,
       ROUND(SUM(COALESCE(a.Mablagh, 0)), 4), CAST(0 AS NUMERIC(19,4)), CAST(0 AS NUMERIC(19,4)),
       f.Date, f.SaderKonandehID, f.FactorSN, f.FactorNO
FROM vw_FactorDocPurchaseTotals pt
INNER JOIN tFactor f ON f.FactorSN = pt.FactorSN
INNER JOIN tAvarezeFactor a ON a.FactorID = f.FactorSN
LEFT JOIN tFactorSanadAccount m ON m.AccountKind = 2 AND m.RefID = 0
LEFT JOIN tFactorSanadAccount c ON c.AccountKind = 4 AND c.RefID = f.KelvandarID
GROUP BY m.Moin, c.MarkazCode, f.Date, f.SaderKonandehID, f.FactorSN, f.FactorNO
HAVING SUM(COALESCE(a.Mablagh, 0)) <> 0
UNION ALL
SELECT 3, m.Moin, CAST(t.TarafeSanadCode AS VARCHAR(20)), CAST(NULL AS VARCHAR(20)),
       'بستانكاري ' || p.Sharh || ' - فاكتور ' || f.FactorNO,
       CAST(0 AS NUMERIC(19,4)),
       ROUND(pt.Lines - COALESCE(f.Takhfif, 0)
             + COALESCE((SELECT SUM(a.Mablagh) FROM tAvarezeFactor a WHERE a.FactorID = f.FactorSN), 0), 4),
       CAST(0 AS NUMERIC(19,4)), f.Date, f.SaderKonandehID, f.FactorSN, f.FactorNO
FROM vw_FactorDocPurchaseTotals pt
INNER JOIN tFactor f ON f.FactorSN = pt.FactorSN
INNER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID
LEFT JOIN Anbar.aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID
LEFT JOIN tFactorSanadAccount m ON m.AccountKind = 3 AND m.RefID = 0;

-- The documents of store invoices and of final purchase invoices as the
-- accounting side takes them: without cost centres, and, for a store's own
-- sending, with the store's.
CREATE VIEW FactorFinDoc AS
SELECT row, Moin, Tafzili, CAST(NULL AS VARCHAR(20)) AS MarkazCode, Sharh, Bed, Bes, Amount, DocDate, tarafesanadsn,
       factorsn, FactorNo
FROM vw_FactorFinDocLines;

CREATE VIEW FactorFinDocLocal AS
SELECT row, Moin, Tafzili, StoreMarkazCode AS MarkazCode, Sharh, Bed, Bes, Amount, DocDate, tarafesanadsn, factorsn,
       FactorNo
FROM vw_FactorFinDocLines;

-- The suppliers active in a unit, as the invoice-document screen offers
-- them.
CREATE VIEW vw_k_Peymankar AS
SELECT p.PeymankarSN, p.PeymankarNo, p.Sharh, x.KelvandarID
FROM tPeymankar p
INNER JOIN tKelvandarXPeymankar x ON x.PeymankarID = p.PeymankarSN
WHERE x.Res2f = 1;

-- One row per invoice line, or per operation of a purchase line kept in
-- operations mode 2, of the final invoices (what the unit has paid) of the
-- purchase and the three petty-cash families (store invoices left out). Factordate: the invoice date, eight digits.
-- GheymatKol: the line's or the operation's amount (unit petty-cash lines:
-- quantity x unit price); Gheymat: the unit price it stands for; FactorHaSN
-- and FactorHaAmaliatSN: the line and its operation, which tell the rows of
-- one invoice apart.
CREATE VIEW vw_Factors_Full AS
SELECT f.FactorSN, f.FactorNO, f.Date, f.Date AS Factordate, f.KelvandarID, nf.Sharh AS NoeFactor,
       p.PeymankarSN, p.Sharh AS Peymankar, g.GharardadNO, k.KalaSN, k.KalaCode, k.Dsc AS KalaDsc, v.Dsc AS Vahed,
       na.NoeAmaliatSN, na.Sharh AS NoeAmaliat, h.Tedad, h.FactorHaSN, o.FactorHaAmaliatSN,
       CASE WHEN f.Res2f = '2' THEN fnc_Product4(h.Tedad, h.Fee)
            WHEN o.FactorHaAmaliatSN IS NOT NULL OR (f.Res2f IS NULL AND h.res2f = '2') THEN COALESCE(o.Mablagh, 0)
            ELSE h.GheymateVahed END AS GheymatKol,
       CASE WHEN f.Res2f = '2' THEN h.Fee
            WHEN o.FactorHaAmaliatSN IS NOT NULL OR (f.Res2f IS NULL AND h.res2f = '2')
                THEN COALESCE(o.Mablagh, 0) * 1.0 / NULLIF(h.Tedad, 0)
            ELSE h.GheymateVahed * 1.0 / NULLIF(h.Tedad, 0) END AS Gheymat
FROM tFactor f
INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN
LEFT OUTER JOIN tFactorHaAmaliat o ON o.FactorHaID = h.FactorHaSN AND f.Res2f IS NULL AND h.res2f = '2'
LEFT OUTER JOIN tNoeAmaliat na
    ON na.NoeAmaliatSN = CASE WHEN f.Res2f IS NULL AND h.res2f = '2' THEN o.NoeAmaliatID ELSE h.NoeAmaliatID END
LEFT OUTER JOIN tNoeFactor nf ON nf.NoeFactorSN = f.NoeFactorID
LEFT OUTER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID
LEFT OUTER JOIN tGharardad g ON g.GharardadSN = f.GharardadID
LEFT OUTER JOIN vw_aKala k ON k.KalaSN = h.KalaID
LEFT OUTER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = h.VahedeSanjeshID
WHERE f.Res4f = '4'
  AND (f.Res2f IN ('1', '2', '3')
       OR (f.Res2f IS NULL AND (f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN (1.842, 2.842))));

-- The invoice viewer's six lists: display columns with the hidden keys
-- that tie them together.
CREATE VIEW vw_FactorFormV_Factor AS
SELECT f.FactorSN AS HiddenFactorSN, nf.Sharh AS NoeFactor, f.FactorNO, fnc_ShowDate(f.Date) AS FactorDate,
       p.Sharh AS Peymankar, pc.Sharh AS TahvilGirandeh, g.GharardadNO, f.JameKol, f.Takhfif, f.Mablagh,
       CASE f.Res4f WHEN '1' THEN 'موقت' WHEN '2' THEN 'تاييد شده' WHEN '4' THEN 'نهايي' WHEN '6' THEN 'باطل شده'
           END AS Vaziat
FROM tFactor f
LEFT OUTER JOIN tNoeFactor nf ON nf.NoeFactorSN = f.NoeFactorID
LEFT OUTER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID
LEFT OUTER JOIN tPeymankar pc ON pc.PeymankarSN = f.TahvilGirandehID
LEFT OUTER JOIN tGharardad g ON g.GharardadSN = f.GharardadID;

CREATE VIEW vw_FactorFormV_FactorHa AS
SELECT h.FactorHaSN AS HiddenFactorHaSN, h.FactorID AS HiddenFactorID, k.KalaCode,
       COALESCE(k.Dsc, h.KalaName) AS KalaDsc, v.Dsc AS Vahed, h.Tedad, h.Fee, h.GheymateVahed,
       na.Sharh AS NoeAmaliat, h.Res1f AS KalaNameKamel, h.Res3f AS Moshakhasat, h.Res5f AS Tozih
FROM tFactorHa h
LEFT OUTER JOIN vw_aKala k ON k.KalaSN = h.KalaID
LEFT OUTER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = h.VahedeSanjeshID
LEFT OUTER JOIN tNoeAmaliat na ON na.NoeAmaliatSN = h.NoeAmaliatID;

CREATE VIEW vw_FactorFormV_FactorHazineh AS
SELECT c.HazinehFactorSN AS HiddenHazinehFactorSN, c.FactorID AS HiddenFactorID, hz.Sharh AS Hazineh,
       fnc_ShowDate(c.Date) AS HazinehDate,
       CASE c.NahvehPardakht WHEN 1 THEN 'چك' WHEN 2 THEN 'تنخواه' END AS NahvehPardakht,
       c.ShomarehCheque, fnc_ShowDate(c.ChequeDate) AS ChequeDate, c.Mablagh, c.Tozih
FROM tHazinehFactor c
LEFT OUTER JOIN tHazineh hz ON hz.HazinehSN = c.HazinehID;

CREATE VIEW vw_FactorFormV_FactorAvarez AS
SELECT d.AvarezeFactorSN AS HiddenAvarezeFactorSN, d.FactorID AS HiddenFactorID, n.Sharh AS NoeAvarez, d.Mablagh
FROM tAvarezeFactor d
LEFT OUTER JOIN tNoeAvarez n ON n.NoeAvarezSN = d.NoeAvarezID;

CREATE VIEW vw_FactorFormV_FactorHaXSanad AS
SELECT x.FactorHaXSanadSN AS HiddenFactorHaXSanadSN, x.FactorHaID AS HiddenFactorHaID, a.Dsc AS Anbar,
       x.Shomareh, fnc_ShowDate(x.Date) AS ResidDate, x.Meghdar
FROM tFactorHaXSanad x
LEFT OUTER JOIN vw_aAnbar a ON a.AnbarSN = x.AnbarID;

CREATE VIEW vw_FactorFormV_FactorHaAmaliat AS
SELECT o.FactorHaAmaliatSN AS HiddenFactorHaAmaliatSN, o.FactorHaID AS HiddenFactorHaID, na.Sharh AS NoeAmaliat,
       o.Mablagh, o.Tozih
FROM tFactorHaAmaliat o
LEFT OUTER JOIN tNoeAmaliat na ON na.NoeAmaliatSN = o.NoeAmaliatID;

-- Final warehouse receipts with the store invoices issued on them (none:
-- one row with empty invoice columns). Dates are eight-digit texts, the
-- receipt number its text (shomareh) and its number (ShomarehNo). peymankarsn: the invoice's supplier, else the
-- supplier whose party is the receipt's (the lowest key of several).
-- DarkhastCheckSn: the latest cheque request that is not void with a line on
-- the invoice, DateTasvieh its approval date. FactorStatus: the store
-- invoice's status as text. Counted: 0 for a void invoice, whose sums count
-- in no total.
CREATE VIEW vw_k_GetFactor AS
SELECT r.AnbarId, r.dsc, r.shomareh, r.ShomarehNo, r.moaserdate, r.FactorSN, r.FactorNo, r.date, r.peymankarsn,
       p.PeymankarNo, p.Sharh, r.res4f, r.NoeFactorId, r.DarkhastCheckSn,
       (SELECT d.TaeedDate FROM tDarkhastCheck d WHERE d.DarkhastCheckSN = r.DarkhastCheckSn) AS DateTasvieh,
       r.Totalprice, r.Discount, r.vat, r.Price,
       CASE r.res4f WHEN 0 THEN 'ابطال' WHEN 1 THEN 'موقت' WHEN 2 THEN 'نهايي' WHEN 3 THEN 'تاييد مالي'
                    WHEN 4 THEN 'صدور سند حسابداري' END AS FactorStatus,
       CASE WHEN r.res4f = 0 THEN 0 ELSE 1 END AS Counted
FROM (
    SELECT s.AnbarID AS AnbarId, a.Dsc AS dsc, CAST(s.Shomareh AS VARCHAR(20)) AS shomareh, s.Shomareh AS ShomarehNo,
           s.MoaserDate AS moaserdate,
           f.FactorSN, f.FactorNO AS FactorNo, f.Date AS date,
           COALESCE(f.SaderKonandehID,
                    (SELECT MIN(pp.PeymankarSN) FROM tPeymankar pp WHERE pp.TarafeSanadID = s.TarafeSanadID))
               AS peymankarsn,
           CAST(f.Res4f AS INTEGER) AS res4f, f.NoeFactorID AS NoeFactorId,
           (SELECT d.DarkhastCheckSN FROM tDarkhastCheckHa dh
            INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = dh.DarkhastCheckID
            WHERE dh.FactorID = f.FactorSN AND d.Vaziyat <> 6
            ORDER BY d.DarkhastCheckDate DESC, d.DarkhastCheckSN DESC LIMIT 1) AS DarkhastCheckSn,
           f.TotalPrice AS Totalprice, f.Discount, f.Vat AS vat, f.Price
    FROM Anbar.aSanad s
    INNER JOIN Anbar.aAnbar a ON a.AnbarSN = s.AnbarID
    LEFT OUTER JOIN tFactor f ON f.SanadId = s.SanadSN AND f.NoeFactorID IN (1.842, 2.842)
    WHERE s.Vaziyat = 4 AND s.TarakoneshID IN (1, 3, 4)
) r
LEFT OUTER JOIN tPeymankar p ON p.PeymankarSN = r.peymankarsn;

-- The store invoices of every unit with their unit, supplier and status text
-- (Counted as in vw_k_GetFactor).
CREATE VIEW VW_Rpt_Factor AS
SELECT f.FactorSN, f.KelvandarID AS KelvandarId, k.Sharh AS Kelvandar, p.PeymankarNo, p.Sharh AS Peymankar,
       f.FactorNO AS FactorNo, f.Date AS date, CAST(f.Res4f AS INTEGER) AS res4f, f.TotalPrice AS Totalprice,
       f.Discount, f.Vat AS vat, f.Price,
       CASE CAST(f.Res4f AS INTEGER) WHEN 0 THEN 'ابطال' WHEN 1 THEN 'موقت' WHEN 2 THEN 'نهايي'
                                     WHEN 3 THEN 'تاييد مالي' WHEN 4 THEN 'صدور سند حسابداري' END AS Status,
       CASE WHEN CAST(f.Res4f AS INTEGER) = 0 THEN 0 ELSE 1 END AS Counted
FROM tFactor f
LEFT OUTER JOIN tKelvandar k ON k.KelvandarSN = f.KelvandarID
LEFT OUTER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID
WHERE f.NoeFactorID IN (1.842, 2.842);

-- The printed invoice forms. One row per invoice of every family: the
-- store and unit petty-cash invoices keep their sums in TotalPrice,
-- Discount and Price, the others in JameKol, Takhfif and Mablagh. Sanad:
-- the store invoice's receipt, else the first receipt its lines are tied to.
-- SaderKonandehCode: the party that holds the economic code
-- (TahvilGirandehID), by name.
CREATE VIEW vw_Factor_Full_Print AS
SELECT f.FactorSN, f.FactorNO AS FactorNo, fnc_ShowDate(f.Date) AS Date, f.KelvandarID, kv.Sharh AS Kelvandar,
       p.Sharh AS SaderKonandeh, pc.Sharh AS SaderKonandehCode, nf.Sharh AS NoeFactor,
       COALESCE(CAST(s.Shomareh AS VARCHAR(20)),
                (SELECT MIN(x.Shomareh) FROM tFactorHaXSanad x INNER JOIN tFactorHa h ON h.FactorHaSN = x.FactorHaID
                 WHERE h.FactorID = f.FactorSN)) AS Sanad,
       fnc_ShowDate(COALESCE(NULLIF(f.Res3f, ''), CAST(s.SanadDate AS VARCHAR(8)))) AS DateTahvil,
       CASE WHEN f.Res2f IS NULL AND f.NoeFactorID IN (1.842, 2.842)
            THEN CASE f.Res4f WHEN '0' THEN 'باطل شده' WHEN '1' THEN 'موقت' WHEN '2' THEN 'نهايي'
                              WHEN '3' THEN 'تاييد مالي' WHEN '4' THEN 'صدور سند حسابداري' END
            ELSE CASE f.Res4f WHEN '1' THEN 'موقت' WHEN '2' THEN 'تاييد شده' WHEN '3' THEN 'رزرو3'
                              WHEN '4' THEN 'نهايي' WHEN '5' THEN 'رزرو2' WHEN '6' THEN 'باطل شده' END
       END AS VaziyatText,
       CASE WHEN f.Res2f = '2' OR (f.Res2f IS NULL AND f.NoeFactorID IN (1.842, 2.842)) THEN f.TotalPrice
            ELSE f.JameKol END AS JameKol,
       CASE WHEN f.Res2f = '2' OR (f.Res2f IS NULL AND f.NoeFactorID IN (1.842, 2.842)) THEN f.Discount
            ELSE f.Takhfif END AS Takhfif,
       CASE WHEN f.Res2f = '2' OR (f.Res2f IS NULL AND f.NoeFactorID IN (1.842, 2.842)) THEN f.Price
            ELSE f.Mablagh END AS Mablagh
FROM tFactor f
LEFT OUTER JOIN tKelvandar kv ON kv.KelvandarSN = f.KelvandarID
LEFT OUTER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID
LEFT OUTER JOIN tPeymankar pc ON pc.PeymankarSN = f.TahvilGirandehID
LEFT OUTER JOIN tNoeFactor nf ON nf.NoeFactorSN = f.NoeFactorID
LEFT OUTER JOIN vw_Sanad s ON s.SanadId = f.SanadId;

-- Each invoice line of every family with its amount, as the invoice's
-- payable counts it: store lines their stored amount less both discounts,
-- plus the tax; a purchase line kept in operations mode 2 the sum of its
-- operations; a unit petty-cash line (family 2) quantity x unit price; every
-- other line its GheymateVahed. IsFinal: a final invoice (store invoices from status 2 on).
-- InRials: the invoice names no currency (one in a currency counts in no
-- rial price statistics). WindowFrom: the invoice date one year back
-- (Esfand 30 becomes Esfand 29), where the goods' price statistics of the
-- print start.
CREATE VIEW vw_Factor_PrintLines AS
SELECT h.FactorHaSN, h.FactorID, h.KalaID, h.KalaName, h.VahedeSanjeshID, h.Tedad, f.KelvandarID,
       f.Date AS FactorDate, CASE WHEN COALESCE(f.CurrencyID, 0) = 0 THEN 1 ELSE 0 END AS InRials,
       CASE WHEN SUBSTR(f.Date, 5, 4) = '1230'
            THEN CAST(CAST(SUBSTR(f.Date, 1, 4) AS INTEGER) - 1 AS VARCHAR(4)) || '1229'
            ELSE CAST(CAST(SUBSTR(f.Date, 1, 4) AS INTEGER) - 1 AS VARCHAR(4)) || SUBSTR(f.Date, 5, 4) END
           AS WindowFrom,
       CASE WHEN f.Res2f IS NULL AND f.NoeFactorID IN (1.842, 2.842) THEN CASE WHEN f.Res4f IN ('2', '3', '4') THEN 1 ELSE 0 END
            WHEN f.Res4f = '4' THEN 1 ELSE 0 END AS IsFinal,
       CASE WHEN f.Res2f IS NULL AND f.NoeFactorID IN (1.842, 2.842)
                THEN COALESCE(h.GheymateVahed, 0) - COALESCE(h.DisCount, 0) - COALESCE(h.vDisCount, 0)
                     + COALESCE(h.Vat, 0)
            WHEN f.Res2f IS NULL AND h.res2f = '2'
                THEN (SELECT COALESCE(SUM(o.Mablagh), 0) FROM tFactorHaAmaliat o WHERE o.FactorHaID = h.FactorHaSN)
            WHEN f.Res2f = '2' THEN fnc_Product4(COALESCE(h.Tedad, 0), COALESCE(h.Fee, 0))
            ELSE COALESCE(h.GheymateVahed, 0) END AS Mablagh
FROM tFactorHa h
INNER JOIN tFactor f ON f.FactorSN = h.FactorID;

-- The goods of a printed invoice. GheymatKolRadif: the line's amount;
-- FactorKolRadif: the amounts of all the invoice's lines, FactorEzafat its
-- side costs and duties and FactorTakhfif its discount (a store invoice's
-- discounts are in its lines' amounts already), of which the line bears its
-- share by amount in the cost price the form works out, as the invoice's
-- document spreads the discount over its goods. MinNerkh, MaxNerkh,
-- AvgNerkh: the goods' unit prices on the unit's final invoices in rials
-- of the last year.
CREATE VIEW vw_Factor_DCHFactorHa AS
SELECT l.FactorHaSN, l.FactorID, k.KalaCode, COALESCE(k.Dsc, l.KalaName) AS KalaDsc, v.Dsc AS Vahed, l.Tedad,
       l.Mablagh * 1.0 / NULLIF(l.Tedad, 0) AS GheymatVahedRadif, l.Mablagh AS GheymatKolRadif,
       (SELECT SUM(a.Mablagh) FROM vw_Factor_PrintLines a WHERE a.FactorID = l.FactorID) AS FactorKolRadif,
       COALESCE((SELECT SUM(c.Mablagh) FROM tHazinehFactor c WHERE c.FactorID = l.FactorID), 0)
           + COALESCE((SELECT SUM(d.Mablagh) FROM tAvarezeFactor d WHERE d.FactorID = l.FactorID), 0) AS FactorEzafat,
       (SELECT CASE WHEN f.Res2f IS NULL AND f.NoeFactorID IN (1.842, 2.842) THEN 0
                    WHEN f.Res2f = '2' THEN COALESCE(f.Discount, 0)
                    ELSE COALESCE(f.Takhfif, 0) END
        FROM tFactor f WHERE f.FactorSN = l.FactorID) AS FactorTakhfif,
       (SELECT MIN(o.Mablagh * 1.0 / o.Tedad) FROM vw_Factor_PrintLines o
        WHERE o.KalaID = l.KalaID AND o.KelvandarID = l.KelvandarID AND o.IsFinal = 1 AND o.InRials = 1 AND o.Tedad <> 0
          AND o.FactorDate >= l.WindowFrom AND o.FactorDate <= l.FactorDate) AS MinNerkh,
       (SELECT MAX(o.Mablagh * 1.0 / o.Tedad) FROM vw_Factor_PrintLines o
        WHERE o.KalaID = l.KalaID AND o.KelvandarID = l.KelvandarID AND o.IsFinal = 1 AND o.InRials = 1 AND o.Tedad <> 0
          AND o.FactorDate >= l.WindowFrom AND o.FactorDate <= l.FactorDate) AS MaxNerkh,
       (SELECT AVG(o.Mablagh * 1.0 / o.Tedad) FROM vw_Factor_PrintLines o
        WHERE o.KalaID = l.KalaID AND o.KelvandarID = l.KelvandarID AND o.IsFinal = 1 AND o.InRials = 1 AND o.Tedad <> 0
          AND o.FactorDate >= l.WindowFrom AND o.FactorDate <= l.FactorDate) AS AvgNerkh
FROM vw_Factor_PrintLines l
LEFT OUTER JOIN vw_aKala k ON k.KalaSN = l.KalaID
LEFT OUTER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = l.VahedeSanjeshID;

-- The warehouse receipt rows of a printed invoice line. MeghdarResid: the
-- quantity the receipt row took in.
CREATE VIEW vw_Factor_DCHFactorHaXSanad AS
SELECT x.FactorHaXSanadSN, x.FactorHaID, x.Shomareh, fnc_ShowDate(x.Date) AS SanadDate, a.Dsc AS AnbarDsc,
       r.MeghdareVaredeh AS MeghdarResid, x.Meghdar
FROM tFactorHaXSanad x
LEFT OUTER JOIN vw_aAnbar a ON a.AnbarSN = x.AnbarID
LEFT OUTER JOIN Anbar.aRadifeSanad r ON r.RadifeSanadSN = x.RadifeSanadID;

CREATE VIEW vw_Factor_DCHFactorAvarez AS
SELECT d.AvarezeFactorSN, d.FactorID, n.Sharh AS NoeAvarez, d.Mablagh AS MablaghAvarez
FROM tAvarezeFactor d
LEFT OUTER JOIN tNoeAvarez n ON n.NoeAvarezSN = d.NoeAvarezID;

CREATE VIEW vw_Factor_DCHFactorHazineh AS
SELECT c.HazinehFactorSN, c.FactorID, hz.Sharh, c.Mablagh
FROM tHazinehFactor c
LEFT OUTER JOIN tHazineh hz ON hz.HazinehSN = c.HazinehID;

-- The invoice drill-down reports. vw_Factor_R02: every invoice with its
-- issuer, the party of its economic code and its sums as the printed forms
-- give them (Date the stored eight digits); vw_Factor_R03 the same rows,
-- read one invoice at a time. Counted: 1 when the invoice's sums count in
-- a rial total (it is not void and names no currency).
CREATE VIEW vw_Factor_R02 AS
SELECT f.FactorSN, f.FactorNO AS FactorNo, f.Date, f.KelvandarID, f.SaderKonandehID, f.TahvilGirandehID,
       pr.NoeFactor, pr.SaderKonandeh, pc.Sharh AS SaderKonandehCode, pr.JameKol, pr.Takhfif, pr.Mablagh,
       CASE WHEN COALESCE(f.Res4f, '') IN ('0', '6') OR COALESCE(f.CurrencyID, 0) <> 0 THEN 0 ELSE 1 END AS Counted
FROM tFactor f
INNER JOIN vw_Factor_Full_Print pr ON pr.FactorSN = f.FactorSN
LEFT OUTER JOIN tPeymankar pc ON pc.PeymankarSN = f.TahvilGirandehID;

CREATE VIEW vw_Factor_R03 AS
SELECT FactorSN, FactorNo, Date, KelvandarID, SaderKonandehID, TahvilGirandehID, NoeFactor, SaderKonandeh,
       SaderKonandehCode, JameKol, Takhfif, Mablagh
FROM vw_Factor_R02;

-- The lines of an invoice: a purchase line kept in operations mode 2 as one
-- row per operation (its quantity on the first only, so that the sums
-- count it once), every other line as one row with its amount.
CREATE VIEW vw_FactorHa_R02 AS
SELECT l.FactorHaSN, l.FactorID, o.FactorHaAmaliatSN, k.KalaCode, COALESCE(k.Dsc, l.KalaName) AS Kala,
       na.Sharh AS NoeAmaliat, s.SefareshNO AS SefareshNo, v.Dsc AS Vahed,
       CASE WHEN o.FactorHaAmaliatSN IS NULL
                 OR o.FactorHaAmaliatSN = (SELECT MIN(o2.FactorHaAmaliatSN) FROM tFactorHaAmaliat o2
                                           WHERE o2.FactorHaID = l.FactorHaSN)
            THEN l.Tedad END AS Tedad,
       COALESCE(o.Mablagh, l.Mablagh) AS Gheymat
FROM vw_Factor_PrintLines l
INNER JOIN tFactorHa h ON h.FactorHaSN = l.FactorHaSN
INNER JOIN tFactor f ON f.FactorSN = l.FactorID
LEFT OUTER JOIN tFactorHaAmaliat o
    ON o.FactorHaID = h.FactorHaSN AND f.Res2f IS NULL AND h.res2f = '2'
       AND (f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN (1.842, 2.842))
LEFT OUTER JOIN tNoeAmaliat na ON na.NoeAmaliatSN = COALESCE(o.NoeAmaliatID, h.NoeAmaliatID)
LEFT OUTER JOIN tSefareshHa sh ON sh.SefareshHaSN = h.SefareshHaID
LEFT OUTER JOIN tSefaresh s ON s.SefareshSN = sh.SefareshID
LEFT OUTER JOIN vw_aKala k ON k.KalaSN = h.KalaID
LEFT OUTER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = h.VahedeSanjeshID;

-- The duties and the side costs of an invoice, one row each.
CREATE VIEW vw_AvarezFactor_R02 AS
SELECT d.AvarezeFactorSN, d.FactorID, n.Sharh AS NoeAvarez, n.Darsad, d.Mablagh AS MablaghAvarez
FROM tAvarezeFactor d
LEFT OUTER JOIN tNoeAvarez n ON n.NoeAvarezSN = d.NoeAvarezID;

CREATE VIEW vw_HazinehFactor_R02 AS
SELECT c.HazinehFactorSN, c.FactorID, hz.Sharh, c.Date AS HazineDate,
       CASE c.NahvehPardakht WHEN 1 THEN 'چك' WHEN 2 THEN 'تنخواه' END AS NahvehPardakht,
       c.ChequeDate AS ChekDate, c.ShomarehCheque, c.Mablagh, c.Tozih
FROM tHazinehFactor c
LEFT OUTER JOIN tHazineh hz ON hz.HazinehSN = c.HazinehID;

-- An invoice's header with each of its side costs (duties): one row per
-- cost (duty), one row of empty cost (duty) columns when it has none.
CREATE VIEW vw_Factors_Hazineh_R02 AS
SELECT r.FactorSN, r.FactorNo, r.Date, r.NoeFactor, r.SaderKonandeh, r.SaderKonandehCode, r.JameKol, r.Takhfif,
       r.Mablagh, c.HazinehFactorSN, c.Sharh, c.HazineDate, c.NahvehPardakht, c.ChekDate, c.ShomarehCheque,
       c.Mablagh AS MablaghChek, c.Tozih
FROM vw_Factor_R03 r
LEFT OUTER JOIN vw_HazinehFactor_R02 c ON c.FactorID = r.FactorSN;

CREATE VIEW vw_Factors_Avarez_R02 AS
SELECT r.FactorSN, r.FactorNo, r.Date, r.NoeFactor, r.SaderKonandeh, r.SaderKonandehCode, r.JameKol, r.Takhfif,
       r.Mablagh, d.AvarezeFactorSN, d.NoeAvarez, d.Darsad, d.MablaghAvarez
FROM vw_Factor_R03 r
LEFT OUTER JOIN vw_AvarezFactor_R02 d ON d.FactorID = r.FactorSN;

-- The accounting side's asset types, asset locations and expense details,
-- as unit petty-cash invoice lines name them.
CREATE VIEW _vw_SornikaFinanceDataBase_AccAgents AS
SELECT AccAgentsUniqueID, AmvalDsc
FROM SornikaFinanceDataBase.AccAgents;

CREATE VIEW _vw_SornikaFinanceDataBase_AccDetails AS
SELECT AccDetailsUniqueID, MahalEsteghrar
FROM SornikaFinanceDataBase.AccDetails;

CREATE VIEW _vw_AgentDetailHazine AS
SELECT DetailCode, AgentDetailDesc
FROM SornikaFinanceDataBase.AgentDetailHazine;
