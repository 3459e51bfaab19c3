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

