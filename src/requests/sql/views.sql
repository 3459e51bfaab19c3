-- Lookups of the request screens.

CREATE VIEW vw_aAnbar AS
SELECT AnbarSN, AnbarCode, Dsc, ISPeymankari
FROM Anbar.aAnbar;

CREATE VIEW vw_aNoeAnbar AS
SELECT NoeAnbarSN, NoeAnbarCode, Dsc
FROM Anbar.aNoeAnbar;

CREATE VIEW vw_Departeman AS
SELECT DepID, DepName, DepCode
FROM tDeparteman;

-- UserText: the user's number and name, as user lists show them.
CREATE VIEW vw_Users AS
SELECT UserId, UserName, IsActive, CAST(UserId AS VARCHAR(10)) || ' - ' || UserName AS UserText
FROM SornikaSecurity.Users;

CREATE VIEW vw_Company AS
SELECT CompanyNO AS CompanyID, Sharh AS Name
FROM Common.uCompany;

CREATE VIEW _vw_DarkhastType AS
SELECT 1 AS DarkhastType, 'درخواست خريد' AS DarkhastTypeSharh
UNION ALL SELECT 2, 'درخواست از انبار'
UNION ALL SELECT 3, 'درخواست انتقال'
UNION ALL SELECT 4, 'درخواست توليد از انبار'
UNION ALL SELECT 5, 'درخواست خريد از روي درخواست'
UNION ALL SELECT 8, 'مجوز تحويل اماني'
UNION ALL SELECT 9, 'مجوز انتقال';

-- The kinds a rights row may name: request kinds and permit kinds.
CREATE VIEW __vw_DastresiDarkhastType AS
SELECT TKhadamatSN, Sharh, Res2f
FROM tTKhadamat;

-- The request number of each request row.
CREATE VIEW __vw_DarkhastNo AS
SELECT tDarkhastHa.DarkhastHaSN, tDarkhast.DarkhastNO AS DarkhastNo
FROM tDarkhastHa INNER JOIN tDarkhast ON tDarkhast.DarkhastSN = tDarkhastHa.DarkhastID;

-- Every row of the approved purchase requests (types 1 and 5) with its
-- request beside it; vaziyat: the request's purchase status as text;
-- ISClosed: 1 for a closed row, NULL for an open one.
CREATE VIEW vw_AllDarkhast AS
SELECT d.DarkhastType, k.Sharh, d.Date, fnc_ShowDate(d.Date) AS DarkhastDate, d.DarkhastNO, p.DepName AS Depname,
       CASE d.Res4f WHEN '1' THEN 'خريداري شده' WHEN '2' THEN 'عدم خريد' WHEN '3' THEN 'صرف نظر كردن'
                    WHEN '4' THEN 'مغايرت خريد' ELSE '' END AS vaziyat,
       g.GorooheKalaCode, g.Dsc AS GorooheKalaDsc, a.KalaCode, a.Dsc AS KalaDsc, h.KalaName, v.Dsc AS Vahed,
       h.Tedad AS DarkhastTedad, h.TedadTasvib AS TedadTasvib, fnc_ShowDate(h.NiazDate) AS NiazDate, fnc_ShowDate(h.NiazTDate) AS NiazTDate,
       h.NiazDate AS NiazDateStored, an.Dsc AS AnbarDsc, d.Tozih AS TozihDarkhast, h.Description AS TozihDarkhastHa,
       d.DarkhastSN, d.TKhadamatID, d.DepID AS DepId, d.TasvibKonandehID, h.DarkhastHaSN, h.GorooheKalaID, h.KalaID,
       h.VahedeSanjeshID, h.AnbarID,
       CASE WHEN h.TavaghofeSefaresh = 1 THEN 1 END AS ISClosed
FROM tDarkhast d
INNER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN
LEFT OUTER JOIN tTKhadamat k ON k.TKhadamatSN = d.TKhadamatID
LEFT OUTER JOIN tDeparteman p ON p.DepID = d.DepID
LEFT OUTER JOIN Anbar.aGorooheKala g ON g.GorooheKalaSN = h.GorooheKalaID
LEFT OUTER JOIN Anbar.aKala a ON a.KalaSN = h.KalaID
LEFT OUTER JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = h.VahedeSanjeshID
LEFT OUTER JOIN Anbar.aAnbar an ON an.AnbarSN = h.AnbarID
WHERE d.Vaziat = 4 AND d.DarkhastType IN (1, 5);
