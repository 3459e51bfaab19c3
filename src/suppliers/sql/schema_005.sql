-- Suppliers, sellers and contractors; their links to the procurement units;
-- the services and the production capacity of a supplier in a unit.

-- TarafeSanadID: the supplier's document party (Anbar aTarafeSanad). Res1f:
-- the creation date.
CREATE TABLE tPeymankar (
    PeymankarSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    PeymankarNo     INTEGER,
    Sharh           VARCHAR(150) NOT NULL,
    KelvandarID     NUMERIC(19,4) REFERENCES tKelvandar (KelvandarSN),
    TarafeSanadID   NUMERIC(19,4),
    IsPeymankar     SMALLINT NOT NULL DEFAULT 0,
    IsForooshandeh  SMALLINT NOT NULL DEFAULT 0,
    IsECoder        SMALLINT NOT NULL DEFAULT 0,
    MasoolName      VARCHAR(50),
    MasoolFamily    VARCHAR(50),
    Telephone       VARCHAR(50),
    Fax             VARCHAR(50),
    Mobile          VARCHAR(50),
    CodeEghtesadi   VARCHAR(30),
    TedadeDastgah   INTEGER,
    Daftar          VARCHAR(250),
    Karkhaneh       VARCHAR(250),
    IsPaidVat       SMALLINT NOT NULL DEFAULT 0,
    IsDiscountEqualVat SMALLINT NOT NULL DEFAULT 0,
    SalePriceWithVat SMALLINT NOT NULL DEFAULT 0,
    Res1f           VARCHAR(8) NOT NULL DEFAULT '',
    Res2f           VARCHAR(100),
    Res3f           VARCHAR(100),
    Res4f           VARCHAR(100),
    Res5f           VARCHAR(100),
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tPeymankar_TarafeSanad ON tPeymankar (TarafeSanadID);

-- A supplier in a procurement unit. Res2f: 1 active, 2 inactive; res3f: the
-- invoice-against-receipt comparison of the special suppliers (0 or 1). One
-- link per unit and supplier: an active and an inactive one would give both
-- answers at once.
CREATE TABLE tKelvandarXPeymankar (
    KelvandarXPeymankarSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KelvandarID     NUMERIC(19,4) NOT NULL REFERENCES tKelvandar (KelvandarSN),
    PeymankarID     NUMERIC(19,4) NOT NULL REFERENCES tPeymankar (PeymankarSN),
    Res2f           SMALLINT NOT NULL DEFAULT 1 CHECK (Res2f IN (1, 2)),
    res3f           SMALLINT NOT NULL DEFAULT 0,
    Tozih           VARCHAR(250),
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ux_tKelvandarXPeymankar ON tKelvandarXPeymankar (KelvandarID, PeymankarID);
CREATE INDEX ix_tKelvandarXPeymankar_Peymankar ON tKelvandarXPeymankar (PeymankarID);

-- The services a supplier offers in a unit. PeymankarID follows the link.
CREATE TABLE tPeymankarXPKhadamat (
    PeymankarXPKhadamatSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KelvandarXPeymankarID NUMERIC(19,4) NOT NULL REFERENCES tKelvandarXPeymankar (KelvandarXPeymankarSN),
    PKhadamatID     NUMERIC(19,4) NOT NULL REFERENCES tPKhadamat (PKhadamatSN),
    PeymankarID     NUMERIC(19,4),
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tPeymankarXPKhadamat_Link ON tPeymankarXPKhadamat (KelvandarXPeymankarID);

-- The production capacity a supplier declared in a unit for a goods (Anbar
-- aKala), from StartDate on. PeymankarID follows the link.
CREATE TABLE tZarfiateTolid (
    ZarfiateTolidSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KelvandarXPeymankarID NUMERIC(19,4) NOT NULL REFERENCES tKelvandarXPeymankar (KelvandarXPeymankarSN),
    KalaID          NUMERIC(19,4) NOT NULL,
    Zarfiat         NUMERIC(19,4) NOT NULL DEFAULT 0,
    StartDate       VARCHAR(8) NOT NULL DEFAULT '',
    PeymankarID     NUMERIC(19,4),
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tZarfiateTolid_Link ON tZarfiateTolid (KelvandarXPeymankarID);
CREATE INDEX ix_tZarfiateTolid_Kala ON tZarfiateTolid (KalaID);
