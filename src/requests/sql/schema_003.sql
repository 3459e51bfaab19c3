-- Exit permits from the warehouse against the rows of approved requests:
-- one row per permit line (date, goods, quantity, note). A request row with
-- permit lines is never deleted.
CREATE TABLE tDarkhastHaMojavez (
    DarkhastHaMojavezSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    DarkhastHaID        NUMERIC(19,4) NOT NULL REFERENCES tDarkhastHa (DarkhastHaSN),
    MojavezDate         VARCHAR(8) NOT NULL DEFAULT '',
    KalaID              NUMERIC(19,4),
    Meghdar             NUMERIC(19,4),
    Tozih               VARCHAR(500)
);
CREATE INDEX ix_tDarkhastHaMojavez_Row ON tDarkhastHaMojavez (DarkhastHaID);
