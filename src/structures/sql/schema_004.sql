-- A mould's maker, the contractors of its periods and the mould status of a
-- data sheet row, and the department of an alert recipient, name rows of
-- this database: declared as foreign keys, so that a supplier, a status or
-- a department in use is never deleted, also while the write that names it
-- is still under way on another workstation (it holds the row it names
-- until it commits). A value that names no such row any more says nothing
-- and is cleared first.
UPDATE tGhaleb SET SazandehID = NULL
 WHERE SazandehID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = tGhaleb.SazandehID);
UPDATE tGhalebXPeymankar SET PeymankarID = NULL
 WHERE PeymankarID IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = tGhalebXPeymankar.PeymankarID);
UPDATE tGhalebXPeymankar SET TPeymankarID = NULL
 WHERE TPeymankarID IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = tGhalebXPeymankar.TPeymankarID);
UPDATE tGhalebXSpec SET GhalebVaziatID = NULL
 WHERE GhalebVaziatID IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM tGhalebVaziat v WHERE v.GhalebVaziatSN = tGhalebXSpec.GhalebVaziatID);
UPDATE tAlertSakhtarAccess_ SET DepID = NULL
 WHERE DepID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tDeparteman d WHERE d.DepID = tAlertSakhtarAccess_.DepID);
ALTER TABLE tGhaleb ADD CONSTRAINT fk_tGhaleb_Sazandeh FOREIGN KEY (SazandehID) REFERENCES tPeymankar (PeymankarSN);
ALTER TABLE tGhalebXPeymankar ADD CONSTRAINT fk_tGhalebXPeymankar_Peymankar
    FOREIGN KEY (PeymankarID) REFERENCES tPeymankar (PeymankarSN);
ALTER TABLE tGhalebXPeymankar ADD CONSTRAINT fk_tGhalebXPeymankar_TPeymankar
    FOREIGN KEY (TPeymankarID) REFERENCES tPeymankar (PeymankarSN);
ALTER TABLE tGhalebXSpec ADD CONSTRAINT fk_tGhalebXSpec_Vaziat
    FOREIGN KEY (GhalebVaziatID) REFERENCES tGhalebVaziat (GhalebVaziatSN);
ALTER TABLE tAlertSakhtarAccess_ ADD CONSTRAINT fk_tAlertSakhtarAccess_Dep
    FOREIGN KEY (DepID) REFERENCES tDeparteman (DepID);
CREATE INDEX ix_tGhaleb_Sazandeh ON tGhaleb (SazandehID);
CREATE INDEX ix_tGhalebXPeymankar_Peymankar ON tGhalebXPeymankar (PeymankarID);
CREATE INDEX ix_tGhalebXPeymankar_TPeymankar ON tGhalebXPeymankar (TPeymankarID);
CREATE INDEX ix_tGhalebXSpec_Vaziat ON tGhalebXSpec (GhalebVaziatID);
