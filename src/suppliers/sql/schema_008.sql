-- The warehouse receipt rows a production contract row is tied to: one
-- row per receipt row, with the quantity of the contract row it covers.
-- Res2f: the contract type's sum group, written with every save of the
-- link. The receipt picker of the invoices counts these links too.
CREATE TABLE tGharardadHaXSanad (
    GharardadHaXSanadSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadHaID       NUMERIC(19,4) NOT NULL REFERENCES tGharardadHa (GharardadHaSN) ON DELETE CASCADE,
    RadifeSanadID       NUMERIC(19,4),
    AnbarID             NUMERIC(19,4),
    Shomareh            VARCHAR(20),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    Meghdar             NUMERIC(19,4),
    Res2f               VARCHAR(100)
);
CREATE INDEX ix_tGharardadHaXSanad_Row ON tGharardadHaXSanad (GharardadHaID);
CREATE INDEX ix_tGharardadHaXSanad_Radif ON tGharardadHaXSanad (RadifeSanadID);
