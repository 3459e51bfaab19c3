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
