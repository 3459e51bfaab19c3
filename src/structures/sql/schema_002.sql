-- Moulds: the register (a mould is a warehouse goods with a plate number),
-- its feature rows per mould status, the goods it makes with their
-- daily capacity, its machine conditions and the periods contractors held
-- it; the mould statuses; and the files (pictures) stored for a record.
--
-- Technology: 0 blow (بادي), 1 injection (تزريقي). Status: 0 temporary,
-- 1 final. GheyreFaal: 0 an active contractor period, 1 inactive.

CREATE TABLE tGhalebVaziat (
    GhalebVaziatSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GhalebVaziatCode INTEGER,
    GhalebVaziatDsc  VARCHAR(100),
    Tozih            VARCHAR(300)
);

CREATE TABLE tGhaleb (
    GhalebSN        NUMERIC(19,4) NOT NULL PRIMARY KEY,
    PlaqueNo        INTEGER,
    KalaID          NUMERIC(19,4) NOT NULL,
    Height          NUMERIC(19,4),
    Width           NUMERIC(19,4),
    Length          NUMERIC(19,4),
    Technology      SMALLINT NOT NULL DEFAULT 0 CHECK (Technology IN (0, 1)),
    InjectionSys    VARCHAR(100),
    Kaviteh         INTEGER,
    MachineMonaseb  VARCHAR(100),
    CoorsPar        VARCHAR(100),
    ParSys          VARCHAR(100),
    SazandehID      NUMERIC(19,4),
    SakhtDate       VARCHAR(8) NOT NULL DEFAULT '',
    ShorooDate      VARCHAR(8) NOT NULL DEFAULT '',
    CreatorID       INTEGER,
    CreatorDate     VARCHAR(8) NOT NULL DEFAULT '',
    Status          SMALLINT NOT NULL DEFAULT 0 CHECK (Status IN (0, 1)),
    Sharh           VARCHAR(200) DEFAULT ' ',
    GhalebNO        INTEGER DEFAULT 0,
    GhalebImg       VARCHAR(300)
);
CREATE UNIQUE INDEX ux_tGhaleb_PlaqueNo ON tGhaleb (PlaqueNo);

-- Serialises the numbering of plates.
CREATE TABLE tGhalebPlaqueBase (
    Base            BIGINT NOT NULL PRIMARY KEY,
    Uses            BIGINT NOT NULL DEFAULT 0
);

CREATE TABLE tGhalebXSpec (
    GhalebSpecSN    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GhalebID        NUMERIC(19,4) NOT NULL REFERENCES tGhaleb (GhalebSN) ON DELETE CASCADE,
    GhalebVaziatID  NUMERIC(19,4),
    CapInDay        NUMERIC(19,4),
    MaxCapInDay     NUMERIC(19,4),
    MergePer        NUMERIC(19,4),
    ProNumber       NUMERIC(19,4),
    ProNumAgree     NUMERIC(19,4),
    Description     VARCHAR(300)
);
CREATE INDEX ix_tGhalebXSpec_Ghaleb ON tGhalebXSpec (GhalebID);

CREATE TABLE tTolidateGhaleb (
    TolidateGhalebSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GhalebID        NUMERIC(19,4) NOT NULL REFERENCES tGhaleb (GhalebSN) ON DELETE CASCADE,
    KalaID          NUMERIC(19,4) NOT NULL,
    Material        VARCHAR(100),
    Weight          NUMERIC(19,4),
    Capacity        NUMERIC(19,4),
    Perc            NUMERIC(19,4),
    Usage           VARCHAR(200),
    ZarfiateTolid   NUMERIC(19,4)
);
CREATE INDEX ix_tTolidateGhaleb_Ghaleb ON tTolidateGhaleb (GhalebID);

CREATE TABLE tGhalebXSituation (
    SituationSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GhalebID        NUMERIC(19,4) NOT NULL REFERENCES tGhaleb (GhalebSN) ON DELETE CASCADE,
    MacType         VARCHAR(100),
    MacCap          VARCHAR(100),
    PolCap          VARCHAR(100),
    MinCoors        VARCHAR(100),
    Pressure        VARCHAR(100)
);
CREATE INDEX ix_tGhalebXSituation_Ghaleb ON tGhalebXSituation (GhalebID);

CREATE TABLE tGhalebXPeymankar (
    GhalebXPeymankarSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GhalebID        NUMERIC(19,4) NOT NULL REFERENCES tGhaleb (GhalebSN) ON DELETE CASCADE,
    PeymankarID     NUMERIC(19,4),
    TPeymankarID    NUMERIC(19,4),
    AzDate          VARCHAR(8) NOT NULL DEFAULT '',
    TaDate          VARCHAR(8) NOT NULL DEFAULT '',
    TedadKavitehFaal INTEGER,
    GheyreFaal      SMALLINT NOT NULL DEFAULT 0 CHECK (GheyreFaal IN (0, 1))
);
CREATE INDEX ix_tGhalebXPeymankar_Ghaleb ON tGhalebXPeymankar (GhalebID);

-- One file per owning record (EslahatId: the owner's key).
-- @sqlite
CREATE TABLE Files (
    EslahatId       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    File_Doc        BLOB,
-- @postgres
CREATE TABLE Files (
    EslahatId       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    File_Doc        BYTEA,
-- @all
    SiteID          NUMERIC(19,4),
    UserID          INTEGER,
    DateSabt        VARCHAR(8) NOT NULL DEFAULT ''
);
