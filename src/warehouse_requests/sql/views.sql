-- Views of the procurement database over the warehouse documents, the goods
-- each warehouse holds and the factories of the planning database; and every
-- row of the approved requests from the warehouse.

CREATE VIEW vw_aSanad AS
SELECT SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, NoeAnbarID, AnbarID, TarafeSanadID, Vaziyat,
       BarnamehID, DarkhastID
FROM Anbar.aSanad;

CREATE VIEW vw_aRadifeSanad AS
SELECT RadifeSanadSN, SanadID, KalaID, GoroohekalaID, MeghdareVaredeh, MeghdareSadereh, ESVaziyat,
       DarkhastHaID, MojavezHaID, RadifeBarnamehID
FROM Anbar.aRadifeSanad;

CREATE VIEW vw_aKalaAnbar AS
SELECT KalaID, AnbarID
FROM Anbar.aKalaAnbar;

CREATE VIEW vw_pFactory AS
SELECT FactorySN, Name
FROM ProductPlanning.pFactory;

-- Every row of the approved requests of every type; ISClosed: the row's
-- TavaghofeSefaresh (1 closed).
CREATE VIEW vw_AllDarkhastRows AS
SELECT d.DarkhastType, k.Sharh, fnc_ShowDate(d.Date) AS DarkhastDate, d.Date, d.DarkhastNO, d.DarkhastSN,
       d.TKhadamatID, d.DepID AS DepId, p.DepName AS Depname, d.TasvibKonandehID, d.Tozih AS TozihDarkhast,
       h.DarkhastHaSN, h.GorooheKalaID, g.GorooheKalaCode, g.Dsc AS GorooheKalaDsc, h.KalaID, a.KalaCode,
       a.Dsc AS KalaDsc, h.VahedeSanjeshID, v.Dsc AS Vahed, h.Tedad AS DarkhastTedad, h.TedadTasvib,
       h.Description AS TozihDarkhastHa, h.TavaghofeSefaresh AS ISClosed
FROM tDarkhast d
INNER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN
LEFT OUTER JOIN tTKhadamat k ON k.TKhadamatSN = d.TKhadamatID
LEFT OUTER JOIN tDeparteman p ON p.DepID = d.DepID
LEFT OUTER JOIN Anbar.aGorooheKala g ON g.GorooheKalaSN = h.GorooheKalaID
LEFT OUTER JOIN Anbar.aKala a ON a.KalaSN = h.KalaID
LEFT OUTER JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = h.VahedeSanjeshID
WHERE d.Vaziat = 4;

-- The requests from the warehouse (type 2).
CREATE VIEW vw_AllDarkhastKala AS
SELECT * FROM vw_AllDarkhastRows WHERE DarkhastType = 2;

-- The production requests from the warehouse (type 4): no closed-row column.
CREATE VIEW vw_AllDarkhastTFA AS
SELECT Sharh, DarkhastDate, Date, DarkhastNO, DarkhastSN, TKhadamatID, DepId, Depname, TasvibKonandehID,
       TozihDarkhast, DarkhastHaSN, GorooheKalaID, GorooheKalaCode, GorooheKalaDsc, KalaID, KalaCode, KalaDsc,
       VahedeSanjeshID, Vahed, DarkhastTedad, TedadTasvib, TozihDarkhastHa
FROM vw_AllDarkhastRows WHERE DarkhastType = 4;

-- The transfer requests (type 3) of every status, with the requesting
-- department and both warehouses; DarkhastSN repeats the hidden key for the
-- rows' link.
CREATE VIEW _vw_RptDarkhast AS
SELECT d.DarkhastSN AS DarkhastSNHidden, d.DarkhastSN, d.DarkhastNO, k.Sharh, d.Date, p.DepName AS Depname,
       fa.Dsc AS Fanbar, ta.Dsc AS Tanbar, d.TAnbarID
FROM tDarkhast d
LEFT OUTER JOIN tTKhadamat k ON k.TKhadamatSN = d.TKhadamatID
LEFT OUTER JOIN tDeparteman p ON p.DepID = d.DepID
LEFT OUTER JOIN Anbar.aAnbar fa ON fa.AnbarSN = d.FAnbarID
LEFT OUTER JOIN Anbar.aAnbar ta ON ta.AnbarSN = d.TAnbarID
WHERE d.DarkhastType = 3;

-- Their rows, with the goods and the delivering warehouse (TAnbarID) that
-- the stock is read in.
CREATE VIEW _vw_RptDarkhastHa AS
SELECT h.DarkhastID AS DarkhastSNHidden, h.DarkhastHaSN, g.Dsc AS GorooheKalaDsc, a.KalaCode, a.Dsc AS KalaDsc,
       v.Dsc AS VahedeSanjash, h.Tedad, h.TedadTasvib, h.NiazDate, h.KalaID, d.TAnbarID
FROM tDarkhastHa h
INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID
LEFT OUTER JOIN Anbar.aGorooheKala g ON g.GorooheKalaSN = h.GorooheKalaID
LEFT OUTER JOIN Anbar.aKala a ON a.KalaSN = h.KalaID
LEFT OUTER JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = h.VahedeSanjeshID
WHERE d.DarkhastType = 3;
