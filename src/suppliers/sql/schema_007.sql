-- The local lists of a unit: their number series (a lock per year, apart
-- from the main lists'), one number per list, one entry per store.

CREATE TABLE tGharardadLocalNumberBase (
    Base            BIGINT NOT NULL PRIMARY KEY,
    Uses            INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ux_tGharardadLocal_No ON tGharardadLocal (GharardadNO) WHERE GharardadNO > 0;
CREATE INDEX ix_tGharardadLocal_AzDate ON tGharardadLocal (AzDate);
CREATE INDEX ix_tGharardadHaLocal_List ON tGharardadHaLocal (GharardadId);
CREATE UNIQUE INDEX ux_tGharardadKelvandarLocal ON tGharardadKelvandarLocal (GharardadID, KelvandarID);
