-- Warehouse kinds.
CREATE TABLE aNoeAnbar (
    NoeAnbarSN      NUMERIC(19,4) NOT NULL PRIMARY KEY,
    NoeAnbarCode    INTEGER NOT NULL UNIQUE,
    Dsc             VARCHAR(100) NOT NULL
);
