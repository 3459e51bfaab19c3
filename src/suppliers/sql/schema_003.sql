-- A procurement unit's department (Res2f) names a department: declared, so
-- that a department a unit belongs to is never deleted. A value that names
-- no department any more says nothing and is cleared first.
UPDATE tKelvandar SET Res2f = NULL
 WHERE Res2f IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tDeparteman d WHERE d.DepID = tKelvandar.Res2f);
ALTER TABLE tKelvandar ADD CONSTRAINT fk_tKelvandar_Res2f FOREIGN KEY (Res2f) REFERENCES tDeparteman (DepID);
