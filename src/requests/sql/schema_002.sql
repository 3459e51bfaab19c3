-- A purchase row made from a warehouse-request row (DarkhastHaID) names that
-- row: declared, so that a request whose rows were bought from is never
-- deleted. A value that names no row any more is cleared first.
UPDATE tDarkhastHa SET DarkhastHaID = NULL
 WHERE DarkhastHaID IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM tDarkhastHa r WHERE r.DarkhastHaSN = tDarkhastHa.DarkhastHaID);
ALTER TABLE tDarkhastHa ADD CONSTRAINT fk_tDarkhastHa_DarkhastHaID
    FOREIGN KEY (DarkhastHaID) REFERENCES tDarkhastHa (DarkhastHaSN);
