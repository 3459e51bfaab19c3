-- The rows of approved trust-delivery permits, against which the warehouse
-- issues. ISClosed is 1 for a closed row and NULL while it is open.
CREATE VIEW vw_AllMojavez_Amani AS
SELECT k.Sharh, fnc_ShowDate(m.Date) AS MojavezDate, m.Date, m.MojavezNO, p.DepName AS Depname,
       m.DepID AS DepId, m.TKhadamatID, m.TasvibKonandehID, m.MojavezSN, h.MojavezHaSN, h.GorooheKalaID,
       g.GorooheKalaCode, g.Dsc AS GorooheKalaDsc, h.KalaID, a.KalaCode, a.Dsc AS KalaDsc, v.Dsc AS Vahed,
       h.TedadTasvib, w.Dsc AS Anbar, m.FAnbarID, t.Dsc AS TarafeSanad, m.TarafeSanadID,
       m.Tozih AS TozihMojavez, h.Tozih AS TozihMojavezHa,
       CASE WHEN h.Res1f = 1 THEN 1 END AS ISClosed
FROM tMojavez m
INNER JOIN tMojavezHa h ON h.MojavezID = m.MojavezSN
LEFT OUTER JOIN tTKhadamat k ON k.TKhadamatSN = m.TKhadamatID
LEFT OUTER JOIN tDeparteman p ON p.DepID = m.DepID
LEFT OUTER JOIN Anbar.aGorooheKala g ON g.GorooheKalaSN = h.GorooheKalaID
LEFT OUTER JOIN Anbar.aKala a ON a.KalaSN = h.KalaID
LEFT OUTER JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = a.VahedeSanjeshID
LEFT OUTER JOIN Anbar.aAnbar w ON w.AnbarSN = m.FAnbarID
LEFT OUTER JOIN Anbar.aTarafeSanad t ON t.TarafeSanadSN = m.TarafeSanadID
WHERE m.MojavezType = 8 AND m.Vaziat = 4;
