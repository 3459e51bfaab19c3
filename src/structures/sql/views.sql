-- Goods types of the warehouse database.
CREATE VIEW vw_aNoeKala AS
SELECT NoeKalaSN, NoeKalaCode, Dsc
FROM Anbar.aNoeKala;

-- The production plan's need: one row per year, month and goods, every
-- factory's quantity summed.
CREATE VIEW vw_pNiazFromProductPlanning AS
SELECT p.PPYear, p.Mah, p.KalaSN, k.KalaCode, k.Dsc AS KalaDsc, ROUND(SUM(p.Niaz), 4) AS Niaz, v.Dsc AS Vahed
FROM ProductPlanning.pPlanKala p
LEFT JOIN Anbar.aKala k ON k.KalaSN = p.KalaSN
LEFT JOIN Anbar.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
GROUP BY p.PPYear, p.Mah, p.KalaSN, k.KalaCode, k.Dsc, v.Dsc;

-- The highest version of each goods.
CREATE VIEW __vw_MaxNoskheh_SakhtarSN AS
SELECT s.SakhtarSN
FROM tSakhtar s
WHERE s.Noskheh = (SELECT MAX(m.Noskheh) FROM tSakhtar m WHERE m.KalaID = s.KalaID);

-- Every version with a text naming its goods and number.
CREATE VIEW _vw_Sakhtar AS
SELECT s.SakhtarSN, s.KalaID, k.KalaCode, s.Noskheh,
       CAST(k.KalaCode AS VARCHAR(20)) || ' - ' || k.Dsc || ' - نسخه ' || CAST(s.Noskheh AS VARCHAR(10)) AS KalaNoskheh
FROM tSakhtar s
INNER JOIN Anbar.aKala k ON k.KalaSN = s.KalaID;

-- The papers labels are printed on: the goods of the warehouse's label-paper
-- group (code 24).
CREATE VIEW vw_aKalaEtiket AS
SELECT k.KalaSN, k.Dsc AS KalaDsc, k.KalaCode
FROM Anbar.aKala k
INNER JOIN Anbar.aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
WHERE g.GorooheKalaCode = 24;

-- The goods activity states, worded as the goods search words them.
CREATE VIEW vw_aIsActive AS
SELECT 1 AS IsActiveId, CAST('فعال' AS VARCHAR(30)) AS Dsc
UNION ALL SELECT 2, CAST('غير فعال موقت' AS VARCHAR(30))
UNION ALL SELECT 3, CAST('غير فعال نهايي' AS VARCHAR(30));
