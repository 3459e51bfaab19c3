-- Views of purchase orders.

-- The staged master orders of each unit.
CREATE VIEW vw_Sefaresh_Marhaledar AS
SELECT SefareshSN, SefareshNO, KelvandarID
FROM tSefaresh
WHERE NoeSefaresh = 1;

-- The orders placed under a master order, one row per order.
CREATE VIEW vw_Sefaresh_Kharid_Tebghe_SefareshM AS
SELECT SefareshSN, SefareshNO, Date, MamooreKharidName, PeymankarID, MarjaSefareshID, MarahelSefareshID, KelvandarID
FROM tSefaresh
WHERE MarjaSefareshID IS NOT NULL;

-- The printed order: one row per order line.
CREATE VIEW vw_SefareshPrint_Plastic AS
SELECT s.SefareshSN,
       h.SefareshHaSN,
       s.SefareshNO,
       SUBSTR(s.Date, 1, 4) || '/' || SUBSTR(s.Date, 5, 2) || '/' || SUBSTR(s.Date, 7, 2) AS SefareshDate,
       p.Sharh AS Peymankar,
       p.Fax AS FaxNo,
       k.KalaCode,
       COALESCE(k.Dsc, h.KalaName) AS KalaDsc,
       h.Tedad,
       v.Dsc AS Vahed,
       n.Sharh AS NoeAmaliat,
       h.Vazn,
       h.Taghrib,
       s.Res3f
FROM tSefaresh s
INNER JOIN tSefareshHa h ON h.SefareshID = s.SefareshSN
LEFT OUTER JOIN tPeymankar p ON p.PeymankarSN = s.PeymankarID
LEFT OUTER JOIN vw_aKala k ON k.KalaSN = h.KalaID
LEFT OUTER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = h.VahedeSanjeshID
LEFT OUTER JOIN tNoeAmaliat n ON n.NoeAmaliatSN = h.NoeAmaliatID;

-- The printed order's delivery table: one row per delivery-plan row.
CREATE VIEW vw_SefareshPrint_Plastic_Ersal AS
SELECT z.SefareshHaID,
       SUBSTR(z.fDate, 1, 4) || '/' || SUBSTR(z.fDate, 5, 2) || '/' || SUBSTR(z.fDate, 7, 2) AS FDate,
       SUBSTR(z.tDate, 1, 4) || '/' || SUBSTR(z.tDate, 5, 2) || '/' || SUBSTR(z.tDate, 7, 2) AS TDate,
       z.Meghdar,
       a.Dsc AS Anbar
FROM tZamanBandieErsal z
LEFT OUTER JOIN vw_aAnbar a ON a.AnbarSN = z.AnbarID;
