-- Views of the procurement database over the warehouse database.

CREATE VIEW vw_aTarafeSanad AS
SELECT TarafeSanadSN, TarafeSanadCode, Dsc, IsVahedeSherkat, IsForooshandeh, IsTabadol, IsMoshtari, IsProjeh,
       NoeVahedID, MarkazeArzeshID
FROM Anbar.aTarafeSanad;

CREATE VIEW vw_aVahedeSanjesh AS
SELECT VahedeSanjeshSN, VahedeSanjeshCode, Dsc
FROM Anbar.aVahedeSanjesh;

CREATE VIEW vw_aGorooheKala AS
SELECT GorooheKalaSN, GorooheKalaCode, Dsc
FROM Anbar.aGorooheKala;

CREATE VIEW vw_aKala AS
SELECT KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID, NoeAmaliat, Moshakhasat,
       ManbaeTahiyeh, IsActive, St1
FROM Anbar.aKala;

-- The goods search: every descriptive column of a goods, with the request
-- kind it belongs to (by the goods itself, else by its group). KalaCode is
-- also given as text so that it can be searched by a piece of it.
CREATE VIEW _vw_KalaSearch AS
SELECT k.KalaSN,
       k.KalaCode,
       CAST(k.KalaCode AS VARCHAR(30)) AS KalaCodeText,
       k.Dsc,
       v.Dsc AS VahedeSanjeshDsc,
       CASE k.IsActive WHEN 1 THEN 'فعال' WHEN 2 THEN 'غير فعال موقت' WHEN 3 THEN 'غير فعال نهايي' END AS Status,
       COALESCE((SELECT MIN(t.Sharh) FROM tTKhadamatXKala x JOIN tTKhadamat t ON t.TKhadamatSN = x.TKhadamatID
                 WHERE x.KalaID = k.KalaSN),
                (SELECT MIN(t.Sharh) FROM tTKhadamatXKala x JOIN tTKhadamat t ON t.TKhadamatSN = x.TKhadamatID
                 WHERE x.KalaID IS NULL AND x.GorooheKalaID = k.GorooheKalaID)) AS TKhadamatSharh,
       k.St1,
       g.GorooheKalaCode,
       g.Dsc AS GorooheKalaDsc,
       n.Dsc AS NoeKalaDsc,
       CAST(NULL AS VARCHAR(100)) AS NoeMahsoolDsc,
       k.Moshakhasat,
       CASE k.ManbaeTahiyeh WHEN 1 THEN 'داخلي' WHEN 2 THEN 'خارجي' WHEN 3 THEN 'هردو' END AS ManbaeTahiyehDsc,
       CAST(NULL AS VARCHAR(8)) AS DateEjad,
       CAST(NULL AS VARCHAR(50)) AS ForooshCode,
       CAST(NULL AS VARCHAR(50)) AS ACC_DET_CODE,
       CAST(NULL AS VARCHAR(50)) AS Cost_CODE,
       CAST(NULL AS INTEGER) AS NoInPackage,
       CAST(NULL AS VARCHAR(50)) AS Azmayesh,
       CAST(NULL AS NUMERIC(19,4)) AS vazn,
       CAST(NULL AS INTEGER) AS lead_f,
       CAST(NULL AS INTEGER) AS lead_d,
       CAST(NULL AS NUMERIC(19,4)) AS hajm,
       k.NoeAmaliat,
       k.IsActive,
       k.ManbaeTahiyeh,
       CAST(NULL AS VARCHAR(50)) AS St2,
       CAST(NULL AS VARCHAR(50)) AS St3,
       k.VahedeSanjeshID,
       k.GorooheKalaID,
       k.NoeKalaID,
       CAST(NULL AS NUMERIC(19,4)) AS NoeMahsoolID
FROM Anbar.aKala k
JOIN Anbar.aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
LEFT JOIN Anbar.aNoeKala n ON n.NoeKalaSN = k.NoeKalaID;

-- One row per supplier with its document party's name: the supplier card.
CREATE VIEW vw_Peymankar_Info AS
SELECT p.PeymankarSN, p.TarafeSanadID, t.Dsc AS TarafeSanadText, p.PeymankarNo, p.Sharh,
       p.MasoolName, p.MasoolFamily, p.Telephone, p.Fax, p.Mobile, p.CodeEghtesadi, p.TedadeDastgah,
       p.Daftar, p.Karkhaneh, p.Res1f, p.IsPeymankar, p.IsForooshandeh, p.IsECoder
FROM tPeymankar p
LEFT JOIN Anbar.aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID;

-- One row per supplier and unit with its invoices in that unit: those it
-- issued, and of them those posted to an accounting document. A void
-- invoice (a store invoice's 0, the other families' 6) counts in neither.
CREATE VIEW vw_Peymankar AS
SELECT p.PeymankarSN, l.KelvandarID, p.Sharh AS Name, p.PeymankarNo,
       TRIM(COALESCE(p.MasoolName, '') || ' ' || COALESCE(p.MasoolFamily, '')) AS Masool,
       t.Dsc AS TarafeHesab, p.Telephone, p.Fax,
       COALESCE(f.CountFactorSader, 0) AS CountFactorSader,
       COALESCE(f.CountFactorSaderCode, 0) AS CountFactorSaderCode
FROM tKelvandarXPeymankar l
JOIN tPeymankar p ON p.PeymankarSN = l.PeymankarID
LEFT JOIN Anbar.aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID
LEFT JOIN (SELECT KelvandarID, SaderKonandehID, COUNT(*) AS CountFactorSader,
                  COUNT(SanadId) AS CountFactorSaderCode
           FROM tFactor
           WHERE COALESCE(Res4f, '') NOT IN ('0', '6')
           GROUP BY KelvandarID, SaderKonandehID) f
       ON f.KelvandarID = l.KelvandarID AND f.SaderKonandehID = p.PeymankarSN;

-- Approved price lists (production contracts excluded): the number of a
-- list, for the parent number of an amendment and the invoices' pick.
CREATE VIEW vw_Gharardad AS
SELECT GharardadSN, GharardadNO, Sharh, TarafeGharardadID
FROM tGharardad
WHERE IsProduction = 0;

-- The end date of the supplier's latest final commercial contract.
CREATE VIEW vw_Gharardad_Contract AS
SELECT g.GharardadSN,
       (SELECT c.EDate FROM tContract c
        WHERE c.Tarafegharardadid = g.TarafeGharardadID AND c.Status = 2
        ORDER BY c.SDate DESC, c.ContractID DESC LIMIT 1) AS EndContract
FROM tGharardad g
WHERE g.IsProduction = 0;

-- The stores' taxable flag of a goods.
CREATE VIEW VW_Product_Kala AS
SELECT ProductId, IsTaxable
FROM Pos.Product;

-- The stock of a goods in all the stores of the country.
CREATE VIEW _Vw_AlertSupplier_Product AS
SELECT ProductId AS KalaSn, SUM(Mojoodi) AS Mojoodi
FROM Pos.StoreStock
GROUP BY ProductId;

-- The prices of a list row: its net purchase price F = Price - Discount -
-- Price x DiscountPercent / 100 + Vat + Price x VatPercent / 100 (the save
-- check's, computed in C++ for the check), and the row of the same goods in
-- the supplier's latest other final list that starts no later (on equal
-- dates the larger key): its net price and its consumer price, empty when
-- that list lacks the goods.
CREATE VIEW vw_GharardadHaPrice AS
SELECT h.GharardadHaSN,
       h.Price - h.Discount - h.Price * h.DiscountPercent / 100.0 + h.Vat + h.Price * h.VatPercent / 100.0
           AS FinalPrice,
       p.Price - p.Discount - p.Price * p.DiscountPercent / 100.0 + p.Vat + p.Price * p.VatPercent / 100.0
           AS LastPrice,
       p.SalePrice AS LastSalePrice
FROM tGharardadHa h
INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId
LEFT JOIN tGharardadHa p
    ON p.GharardadHaSN = (SELECT MIN(q.GharardadHaSN) FROM tGharardadHa q
                          WHERE q.KalaID = h.KalaID
                            AND q.GharardadId = (SELECT l.GharardadSN FROM tGharardad l
                                                 WHERE l.TarafeGharardadID = g.TarafeGharardadID
                                                   AND l.Vaziyat = 2 AND l.IsProduction = 0
                                                   AND l.GharardadSN <> g.GharardadSN AND l.AzDate <= g.AzDate
                                                 ORDER BY l.AzDate DESC, l.GharardadSN DESC LIMIT 1))
WHERE g.IsProduction = 0;

-- A price list as the amendment permits name it: "شماره: " + its number +
-- " - " + its start date as yyyy/mm/dd.
CREATE VIEW vw_GharardadNumber AS
SELECT GharardadSN, Vaziyat,
       'شماره: ' || CAST(GharardadNO AS VARCHAR(20)) || ' - ' || SUBSTR(AzDate, 1, 4) || '/' || SUBSTR(AzDate, 5, 2)
           || '/' || SUBSTR(AzDate, 7, 2) AS Gharardad
FROM tGharardad
WHERE IsProduction = 0;

-- A printed price list: one row per goods row, the header repeated. Dates
-- as yyyy/mm/dd; PriceBeforeVat is the net price before duty, FinalSalePrice
-- the consumer price less its discount; the previous prices are those of
-- vw_GharardadHaPrice.
CREATE VIEW vw_PrintGharardad AS
SELECT g.GharardadSN AS GharardadSn,
       h.GharardadHaSN,
       p.Sharh AS TarfeGharardad,
       SUBSTR(g.AzDate, 1, 4) || '/' || SUBSTR(g.AzDate, 5, 2) || '/' || SUBSTR(g.AzDate, 7, 2) AS azDate,
       SUBSTR(g.TaDate, 1, 4) || '/' || SUBSTR(g.TaDate, 5, 2) || '/' || SUBSTR(g.TaDate, 7, 2) AS TaDate,
       g.GharardadNO AS GharardadNo,
       n.Sharh AS NoeGharardad,
       CASE g.Vaziyat WHEN 1 THEN 'موقت' WHEN 2 THEN 'نهايي' END AS Vaziyat,
       g.Version AS version,
       g.DaysTasvieh,
       l.LimitDesc,
       k.KalaCode,
       k.Dsc AS Kala,
       v.Dsc AS VahedeSanjesh,
       h.Price, h.PricePercent, h.Discount, h.DiscountPercent, h.Vat, h.VatPercent, h.AdsPercent, h.KasrPercent,
       h.vDisPercent,
       h.SalePrice AS Saleprice,
       h.SaleDiscountPercent,
       h.SalePrice * (100 - h.SaleDiscountPercent) / 100.0 AS FinalSalePrice,
       pr.FinalPrice,
       pr.LastSalePrice,
       pr.LastPrice,
       h.Price - h.Discount - h.Price * h.DiscountPercent / 100.0 AS PriceBeforeVat,
       ui.UserName AS iUser,
       uu.UserName AS uUser,
       h.KalaID AS KalaId,
       g.TarafeGharardadID AS TarafeGharardadId,
       g.AzDate AS AzDateFull
FROM tGharardad g
INNER JOIN tGharardadHa h ON h.GharardadId = g.GharardadSN
INNER JOIN vw_GharardadHaPrice pr ON pr.GharardadHaSN = h.GharardadHaSN
LEFT JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID
LEFT JOIN tNoeGharardad n ON n.NoeGharardadSN = g.NoeGharardadID
LEFT JOIN tlimit l ON l.LimitId = g.LimitId
LEFT JOIN Anbar.aKala k ON k.KalaSN = h.KalaID
LEFT JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
LEFT JOIN SornikaSecurity.Users ui ON ui.UserId = g.iUserid
LEFT JOIN SornikaSecurity.Users uu ON uu.UserId = g.uUserid
WHERE g.IsProduction = 0;

-- A printed local list, with the columns of vw_PrintGharardad. Local lists
-- have no scope; their previous prices are not kept and print empty.
CREATE VIEW vw_PrintGharardadLocal AS
SELECT g.GharardadSN AS GharardadSn,
       h.GharardadHaSN,
       p.Sharh AS TarfeGharardad,
       SUBSTR(g.AzDate, 1, 4) || '/' || SUBSTR(g.AzDate, 5, 2) || '/' || SUBSTR(g.AzDate, 7, 2) AS azDate,
       SUBSTR(g.TaDate, 1, 4) || '/' || SUBSTR(g.TaDate, 5, 2) || '/' || SUBSTR(g.TaDate, 7, 2) AS TaDate,
       g.GharardadNO AS GharardadNo,
       n.Sharh AS NoeGharardad,
       CASE g.Vaziyat WHEN 1 THEN 'موقت' WHEN 2 THEN 'نهايي' END AS Vaziyat,
       g.Version AS version,
       g.DaysTasvieh,
       CAST(NULL AS VARCHAR(100)) AS LimitDesc,
       k.KalaCode,
       k.Dsc AS Kala,
       v.Dsc AS VahedeSanjesh,
       h.Price, h.PricePercent, h.Discount, h.DiscountPercent, h.Vat, h.VatPercent, h.AdsPercent, h.KasrPercent,
       h.vDisPercent,
       h.SalePrice AS Saleprice,
       h.SaleDiscountPercent,
       h.SalePrice * (100 - h.SaleDiscountPercent) / 100.0 AS FinalSalePrice,
       h.Price - h.Discount - h.Price * h.DiscountPercent / 100.0 + h.Vat + h.Price * h.VatPercent / 100.0
           AS FinalPrice,
       CAST(NULL AS NUMERIC(19,4)) AS LastSalePrice,
       CAST(NULL AS NUMERIC(19,4)) AS LastPrice,
       h.Price - h.Discount - h.Price * h.DiscountPercent / 100.0 AS PriceBeforeVat,
       ui.UserName AS iUser,
       uu.UserName AS uUser
FROM tGharardadLocal g
INNER JOIN tGharardadHaLocal h ON h.GharardadId = g.GharardadSN
LEFT JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID
LEFT JOIN tNoeGharardad n ON n.NoeGharardadSN = g.NoeGharardadID
LEFT JOIN Anbar.aKala k ON k.KalaSN = h.KalaID
LEFT JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
LEFT JOIN SornikaSecurity.Users ui ON ui.UserId = g.iUserid
LEFT JOIN SornikaSecurity.Users uu ON uu.UserId = g.uUserid;

-- The store units to which a user may give local lists: units with a store
-- server of their own (Res1f) whose site identifier is one of the user's
-- system locations.
CREATE VIEW VW_LocalKelvandar AS
SELECT DISTINCT k.KelvandarSN AS KelvandarId, gu.UserID AS Userid
FROM tKelvandar k
INNER JOIN Common.uSystemLocation l ON l.Identifier = k.Identifier
INNER JOIN Common.uGroupUser gu ON gu.SystemLocationID = l.SystemLocationSN
WHERE k.Res1f IS NOT NULL AND k.Res1f <> '';

-- The goods on a supplier's price lists, of either status (never a
-- production contract's).
CREATE VIEW vw_KalaPeymankar AS
SELECT DISTINCT g.TarafeGharardadID AS TarafeGharardadId, h.KalaID AS Kalaid
FROM tGharardad g
INNER JOIN tGharardadHa h ON h.GharardadId = g.GharardadSN
WHERE g.IsProduction = 0 AND g.TarafeGharardadID IS NOT NULL AND h.KalaID IS NOT NULL;

-- The goods rows of final price lists for the approvals alert, in the
-- columns its grid shows: the list's key, supplier code and name, list
-- number and date, type, goods name and barcode, net purchase and consumer
-- price; azDate is the start date the alert filters by.
CREATE VIEW vw_AlertGharardad AS
SELECT g.GharardadSN AS GharardadSn,
       p.PeymankarNo,
       p.Sharh AS Peymankar,
       g.GharardadNO AS GharardadNo,
       SUBSTR(g.AzDate, 1, 4) || '/' || SUBSTR(g.AzDate, 5, 2) || '/' || SUBSTR(g.AzDate, 7, 2) AS GharardadDate,
       n.Sharh AS NoeGharardad,
       k.Dsc AS Kala,
       k.KalaCode AS BarCode,
       h.Price - h.Discount - h.Price * h.DiscountPercent / 100.0 + h.Vat + h.Price * h.VatPercent / 100.0
           AS FinalPrice,
       h.SalePrice,
       g.AzDate AS azDate
FROM tGharardad g
INNER JOIN tGharardadHa h ON h.GharardadId = g.GharardadSN
LEFT JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID
LEFT JOIN tNoeGharardad n ON n.NoeGharardadSN = g.NoeGharardadID
LEFT JOIN Anbar.aKala k ON k.KalaSN = h.KalaID
WHERE g.IsProduction = 0 AND g.Vaziyat = 2;

-- The goods rows of price lists of either status, for the approved-goods
-- report: AzDate is the list's start date (eight digits); the margin is
-- empty without a consumer price.
CREATE VIEW vw_rpt_Gharardad AS
SELECT g.GharardadSN AS GharardadSn,
       h.GharardadHaSN,
       p.Sharh AS TarfeGharardad,
       g.GharardadNO AS GharardadNo,
       n.Sharh AS NoeGharardad,
       l.LimitDesc,
       g.AzDate,
       CASE g.Vaziyat WHEN 1 THEN 'موقت' WHEN 2 THEN 'نهايي' END AS Vaziyat,
       g.DaysTasvieh,
       gk.Dsc AS GorooheKala,
       k.KalaCode,
       k.Dsc AS Kala,
       h.Price,
       h.Discount AS disCount,
       h.DiscountPercent AS disCountPercent,
       h.Vat,
       h.VatPercent,
       h.AdsPercent,
       h.KasrPercent,
       h.Price - h.Discount - h.Price * h.DiscountPercent / 100.0 + h.Vat + h.Price * h.VatPercent / 100.0
           AS FinalPrice,
       h.SalePrice,
       CASE WHEN h.SalePrice = 0 THEN NULL
            ELSE (h.SalePrice - (h.Price - h.Discount - h.Price * h.DiscountPercent / 100.0 + h.Vat
                                 + h.Price * h.VatPercent / 100.0)) * 100 / h.SalePrice END AS Margin,
       h.KalaID AS KalaId,
       g.TarafeGharardadID AS TarafeGharardadId
FROM tGharardad g
INNER JOIN tGharardadHa h ON h.GharardadId = g.GharardadSN
LEFT JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID
LEFT JOIN tNoeGharardad n ON n.NoeGharardadSN = g.NoeGharardadID
LEFT JOIN tlimit l ON l.LimitId = g.LimitId
LEFT JOIN Anbar.aKala k ON k.KalaSN = h.KalaID
LEFT JOIN Anbar.aGorooheKala gk ON gk.GorooheKalaSN = k.GorooheKalaID
WHERE g.IsProduction = 0;

-- The goods of the suppliers' final price lists, with the list that carries
-- them. A registration number is kept nowhere: SabtNo is empty.
CREATE VIEW VW_RPTKALAPAYMANKAR AS
SELECT k.Dsc,
       k.KalaCode,
       gk.Dsc AS GorooheKala,
       v.Dsc AS VahedeSanjesh,
       p.Sharh,
       CAST('' AS VARCHAR(30)) AS SabtNo,
       COALESCE(p.CodeEghtesadi, '') AS CodeEghtesadi,
       p.PeymankarSN,
       p.PeymankarNo,
       g.GharardadNO AS gharardadno,
       g.GharardadSN AS GharardadSn,
       h.GharardadHaSN
FROM tGharardad g
INNER JOIN tGharardadHa h ON h.GharardadId = g.GharardadSN
INNER JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID
LEFT JOIN Anbar.aKala k ON k.KalaSN = h.KalaID
LEFT JOIN Anbar.aGorooheKala gk ON gk.GorooheKalaSN = k.GorooheKalaID
LEFT JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
WHERE g.IsProduction = 0 AND g.Vaziyat = 2;

-- The goods rows of final price lists for the goods identity card: per
-- goods its code, name, unit, the list's number and date, net and consumer
-- price.
CREATE VIEW vw_RptShenasnameh AS
SELECT g.TarafeGharardadID AS TarafeGharardadId,
       g.GharardadSN AS GharardadSn,
       h.GharardadHaSN,
       h.KalaID AS KalaId,
       g.AzDate AS azDate,
       SUBSTR(g.AzDate, 1, 4) || '/' || SUBSTR(g.AzDate, 5, 2) || '/' || SUBSTR(g.AzDate, 7, 2) AS GharardadDate,
       g.GharardadNO AS GharardadNo,
       p.Sharh AS Peymankar,
       k.KalaCode,
       k.Dsc AS Kala,
       v.Dsc AS VahedeSanjesh,
       h.Price - h.Discount - h.Price * h.DiscountPercent / 100.0 + h.Vat + h.Price * h.VatPercent / 100.0
           AS FinalPrice,
       h.SalePrice
FROM tGharardad g
INNER JOIN tGharardadHa h ON h.GharardadId = g.GharardadSN
LEFT JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID
LEFT JOIN Anbar.aKala k ON k.KalaSN = h.KalaID
LEFT JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
WHERE g.IsProduction = 0 AND g.Vaziyat = 2;

-- The stores' brands.
CREATE VIEW vw_Brand AS
SELECT BrandId, BrandName
FROM Pos.Brand;

-- The stores' sales and their purchase cost per supplier and day, all
-- stores together: the supplier's number and name, the year, year/month and
-- day.
CREATE VIEW Vw_RptGharardad AS
SELECT p.PeymankarNo AS SupplierCode,
       p.Sharh AS Peymankar,
       SUBSTR(s.SaleDate, 1, 4) AS Date1,
       SUBSTR(s.SaleDate, 1, 4) || '/' || SUBSTR(s.SaleDate, 5, 2) AS Date2,
       s.SaleDate AS Date3,
       ROUND(SUM(s.NetPrice), 4) AS NetPrice,
       ROUND(SUM(s.BuyPrice), 4) AS BuyPrice,
       s.TarafeSanadId
FROM Pos.SupplierDailySale s
INNER JOIN tPeymankar p ON p.TarafeSanadID = s.TarafeSanadId
GROUP BY p.PeymankarNo, p.Sharh, s.SaleDate, s.TarafeSanadId;

-- A commercial contract as its two prints read it: the supplier, the terms,
-- the type's name, the bank, and the least rent of the supplier's latest
-- final price list. Dates are shown with slashes. The company's registration
-- number and its managers' names are kept nowhere: empty texts.
CREATE VIEW Vw_ContractPrint AS
SELECT c.ContractID AS ContractId,
       c.Tarafegharardadid,
       c.Status,
       p.PeymankarNo,
       p.Sharh,
       p.Daftar,
       p.Telephone,
       p.Fax,
       p.CodeEghtesadi AS ECode,
       '' AS SabtNo,
       '' AS ModirName,
       '' AS RaeesName,
       CASE WHEN c.SDate = '' THEN '' ELSE SUBSTR(c.SDate, 1, 4) || '/' || SUBSTR(c.SDate, 5, 2) || '/' || SUBSTR(c.SDate, 7, 2) END AS SDate,
       CASE WHEN c.EDate = '' THEN '' ELSE SUBSTR(c.EDate, 1, 4) || '/' || SUBSTR(c.EDate, 5, 2) || '/' || SUBSTR(c.EDate, 7, 2) END AS EDate,
       c.TasviehDays,
       c.TasviehDays AS DaysTasvieh,
       c.AccountNo,
       c.BranchName,
       c.OwnerName,
       b.BankName,
       c.Margin,
       c.EshPercent,
       c.KasriPercent,
       c.DiscountPercent,
       c.AdsPercent,
       c.CountMamor,
       c.DeliveryDays,
       c.MinPriceWarning,
       c.NoMamorPercent,
       c.NoeGharardadid,
       n.Sharh AS NoeGharardad,
       COALESCE((SELECT g.HireAmount FROM tGharardad g
                 WHERE g.TarafeGharardadID = c.Tarafegharardadid AND g.IsProduction = 0 AND g.Vaziyat = 2
                 ORDER BY g.AzDate DESC, g.GharardadSN DESC LIMIT 1), 0) AS HireAmount
FROM tContract c
LEFT JOIN tPeymankar p ON p.PeymankarSN = c.Tarafegharardadid
LEFT JOIN tNoeGharardad n ON n.NoeGharardadSN = c.NoeGharardadid
LEFT JOIN tBank b ON b.BankID = c.BankID;

-- Staff employment contracts, one row per contract, with the dates shown
-- with slashes.
CREATE VIEW Vw_Gharardad_Personel AS
SELECT personelid AS PersonelId, name, no, mo, child, fname,
       CASE WHEN Bdate = '' THEN '' ELSE SUBSTR(Bdate, 1, 4) || '/' || SUBSTR(Bdate, 5, 2) || '/' || SUBSTR(Bdate, 7, 2) END AS Bdate,
       Vk, modirname, padd, ptel, c, secname, secid, dep, depname, numbimeh, addr, maskan, olad, Sumhoghogh, mozd,
       mazaya, grooh, tahsil, reshteh, mozdeshoghl, fogh, no_kargah, NameComp,
       CASE WHEN sdate = '' THEN '' ELSE SUBSTR(sdate, 1, 4) || '/' || SUBSTR(sdate, 5, 2) || '/' || SUBSTR(sdate, 7, 2) END AS sdate,
       CASE WHEN edate = '' THEN '' ELSE SUBSTR(edate, 1, 4) || '/' || SUBSTR(edate, 5, 2) || '/' || SUBSTR(edate, 7, 2) END AS edate,
       diff, onvanshoghl, shomare,
       CASE WHEN datesodoor = '' THEN '' ELSE SUBSTR(datesodoor, 1, 4) || '/' || SUBSTR(datesodoor, 5, 2) || '/' || SUBSTR(datesodoor, 7, 2) END AS datesodoor,
       AccountNo, StekhdamId, CodeMelli
FROM Common.tGharardadPersonel;

-- The production contracts' report: a row per contract row with what its
-- receipt links cover; Mandeh is the row's quantity less the linked
-- quantities, rounded to the column's scale.
CREATE VIEW vw_Gharardad_Report AS
SELECT n.Sharh AS NoeGharardad,
       g.Sharh,
       g.GharardadNO,
       p.Sharh AS Peymankar,
       SUBSTR(g.AzDate, 1, 4) || '/' || SUBSTR(g.AzDate, 5, 2) || '/' || SUBSTR(g.AzDate, 7, 2) AS AzDate_Text,
       SUBSTR(g.TaDate, 1, 4) || '/' || SUBSTR(g.TaDate, 5, 2) || '/' || SUBSTR(g.TaDate, 7, 2) AS TaDate_Text,
       g.JameKol,
       g.Takhfif,
       g.Mablagh,
       CASE g.Vaziyat WHEN 1 THEN 'باز' WHEN 2 THEN 'باطل شده' WHEN 3 THEN 'فسخ شده' WHEN 4 THEN 'بسته' END
           AS Vaziyat_Text,
       k.KalaCode,
       k.Dsc AS KalaDsc,
       h.Tedad,
       v.Dsc AS Vahed,
       h.Vazn,
       h.Taghrib,
       h.Ojrat,
       COALESCE(x.TedadResid, 0) AS TedadResid,
       COALESCE(x.MajmooResid, 0) AS MajmooResid,
       ROUND(COALESCE(h.Tedad, 0) - COALESCE(x.MajmooResid, 0), 4) AS Mandeh,
       g.GharardadSN,
       g.KelvandarID,
       g.NoeGharardadID,
       g.TarafeGharardadID AS PeymankarSN,
       h.GharardadHaSN,
       h.KalaID,
       g.Vaziyat,
       g.AzDate,
       g.TaDate,
       g.res1f AS Res1f
FROM tGharardad g
INNER JOIN tGharardadHa h ON h.GharardadId = g.GharardadSN
LEFT JOIN tNoeGharardad n ON n.NoeGharardadSN = g.NoeGharardadID
LEFT JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID
LEFT JOIN vw_aKala k ON k.KalaSN = h.KalaID
LEFT JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
LEFT JOIN (SELECT GharardadHaID, COUNT(*) AS TedadResid, SUM(Meghdar) AS MajmooResid
           FROM tGharardadHaXSanad GROUP BY GharardadHaID) x ON x.GharardadHaID = h.GharardadHaSN
WHERE g.IsProduction = 1;
