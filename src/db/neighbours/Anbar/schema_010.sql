-- The kinds of a company unit a document party may be (aTarafeSanad.NoeVahedID).
CREATE TABLE aNoeVahed (
    NoeVahedSN      NUMERIC(19,4) NOT NULL PRIMARY KEY,
    NoeVahedCode    INTEGER NOT NULL UNIQUE,
    Dsc             VARCHAR(100) NOT NULL
);
