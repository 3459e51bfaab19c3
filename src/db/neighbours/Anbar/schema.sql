-- The warehouse database, as far as the procurement system reads it:
-- warehouses, goods with their groups, types and units, and document parties.

CREATE TABLE aAnbar (
    AnbarSN         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    AnbarCode       INTEGER NOT NULL UNIQUE,
    Dsc             VARCHAR(100) NOT NULL,
    Address         VARCHAR(250) NOT NULL DEFAULT '',
    ISPeymankari    SMALLINT NOT NULL DEFAULT 0
);

CREATE TABLE aGorooheKala (
    GorooheKalaSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GorooheKalaCode INTEGER NOT NULL UNIQUE,
    Dsc             VARCHAR(100) NOT NULL
);

-- Goods types; the system relies on 1.101 raw material, 7.101 bottle,
-- 8.101 cap and 9.101 label.
CREATE TABLE aNoeKala (
    NoeKalaSN       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    NoeKalaCode     INTEGER NOT NULL UNIQUE,
    Dsc             VARCHAR(100) NOT NULL
);

CREATE TABLE aVahedeSanjesh (
    VahedeSanjeshSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    VahedeSanjeshCode INTEGER NOT NULL UNIQUE,
    Dsc             VARCHAR(50) NOT NULL
);

-- IsActive: 1 active, 2 temporarily inactive, 3 finally inactive.
-- ManbaeTahiyeh: 1 bought inside the country, 2 imported, 3 made in house.
CREATE TABLE aKala (
    KalaSN          NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KalaCode        BIGINT NOT NULL UNIQUE,
    Dsc             VARCHAR(200) NOT NULL,
    VahedeSanjeshID NUMERIC(19,4) NOT NULL REFERENCES aVahedeSanjesh (VahedeSanjeshSN),
    GorooheKalaID   NUMERIC(19,4) NOT NULL REFERENCES aGorooheKala (GorooheKalaSN),
    NoeKalaID       NUMERIC(19,4) NOT NULL REFERENCES aNoeKala (NoeKalaSN),
    NoeAmaliat      SMALLINT NOT NULL DEFAULT 1,
    Moshakhasat     VARCHAR(500) NOT NULL DEFAULT '',
    ManbaeTahiyeh   SMALLINT NOT NULL DEFAULT 1,
    IsActive        SMALLINT NOT NULL DEFAULT 1
);

CREATE INDEX ix_aKala_Goroohe ON aKala (GorooheKalaID);
CREATE INDEX ix_aKala_NoeKala ON aKala (NoeKalaID);

-- Document parties: suppliers, customers, the firm's own units, projects.
CREATE TABLE aTarafeSanad (
    TarafeSanadSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    TarafeSanadCode INTEGER NOT NULL UNIQUE,
    Dsc             VARCHAR(150) NOT NULL,
    IsVahedeSherkat SMALLINT NOT NULL DEFAULT 0,
    IsForooshandeh  SMALLINT NOT NULL DEFAULT 0,
    IsTabadol       SMALLINT NOT NULL DEFAULT 0,
    IsMoshtari      SMALLINT NOT NULL DEFAULT 0,
    IsProjeh        SMALLINT NOT NULL DEFAULT 0,
    NoeVahedID      NUMERIC(19,4),
    MarkazeArzeshID NUMERIC(19,4)
);
