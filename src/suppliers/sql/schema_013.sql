-- A supplier's services and production capacity in a unit name the
-- supplier (beside their unit link): declared as foreign keys, so that a
-- supplier they name is never deleted, also while the write that names it
-- is still under way on another workstation. A value that names no
-- supplier any more says nothing and is cleared first.
UPDATE tPeymankarXPKhadamat SET PeymankarID = NULL
 WHERE PeymankarID IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = tPeymankarXPKhadamat.PeymankarID);
UPDATE tZarfiateTolid SET PeymankarID = NULL
 WHERE PeymankarID IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = tZarfiateTolid.PeymankarID);
ALTER TABLE tPeymankarXPKhadamat ADD CONSTRAINT fk_tPeymankarXPKhadamat_Peymankar
    FOREIGN KEY (PeymankarID) REFERENCES tPeymankar (PeymankarSN);
ALTER TABLE tZarfiateTolid ADD CONSTRAINT fk_tZarfiateTolid_Peymankar
    FOREIGN KEY (PeymankarID) REFERENCES tPeymankar (PeymankarSN);
CREATE INDEX ix_tPeymankarXPKhadamat_Peymankar ON tPeymankarXPKhadamat (PeymankarID);
CREATE INDEX ix_tZarfiateTolid_Peymankar ON tZarfiateTolid (PeymankarID);
