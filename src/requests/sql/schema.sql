-- Requests: every request of the system (purchase, from the warehouse,
-- transfer, production) is one header in tDarkhast with its rows in
-- tDarkhastHa. Who may draft, confirm and approve is kept per user,
-- department, kind, type and company in tDastresiDarkhast.

-- DarkhastType: 1 purchase, 2 from the warehouse, 3 transfer, 4 production
-- from the warehouse, 5 purchase made from warehouse-request rows.
-- Vaziat: 5 being drafted, 1 sent, 2 confirmed, 3 reserved, 4 approved,
-- 6 cancelled. Res2f: procurement's action mark; Res4f: purchase result
-- ("5" marks the delivery of a request from the warehouse).
CREATE TABLE tDarkhast (
    DarkhastSN          NUMERIC(19,4) NOT NULL PRIMARY KEY,
    DarkhastNO          BIGINT NOT NULL,
    DarkhastType        SMALLINT NOT NULL,
    TKhadamatID         NUMERIC(19,4) REFERENCES tTKhadamat (TKhadamatSN),
    DepID               NUMERIC(19,4) REFERENCES tDeparteman (DepID),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    DarkhastKonandehID  INTEGER,
    TaeedKonandehID     INTEGER,
    TasvibKonandehID    INTEGER,
    DarkhastKonandehDate VARCHAR(8) NOT NULL DEFAULT '',
    TaeedKonandehDate   VARCHAR(8) NOT NULL DEFAULT '',
    TasvibKonandehDate  VARCHAR(8) NOT NULL DEFAULT '',
    Tozih               VARCHAR(500),
    DalilEbtal          VARCHAR(500),
    Vaziat              SMALLINT NOT NULL DEFAULT 5,
    Sharh               VARCHAR(200),
    VahedeSherkatID     NUMERIC(19,4),
    FAnbarID            NUMERIC(19,4),
    TAnbarID            NUMERIC(19,4),
    FactoryID           NUMERIC(19,4),
    Res1f               VARCHAR(100),
    Res2f               SMALLINT NOT NULL DEFAULT 0,
    Res3f               VARCHAR(100),
    Res4f               VARCHAR(100),
    Res5f               VARCHAR(100),
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ux_tDarkhast_DarkhastNO ON tDarkhast (DarkhastNO);
CREATE INDEX ix_tDarkhast_Kind ON tDarkhast (TKhadamatID, DarkhastType, Date);
CREATE INDEX ix_tDarkhast_Dep ON tDarkhast (DepID, DarkhastType);

-- Rows of a request. Radif numbers the rows of a request in insert order.
-- TavaghofeSefaresh: 1 the row is closed for ordering. res5f: warehouse kind
-- (Anbar aNoeAnbar); res1f: place of use; Res2f: procurement's action mark
-- of the row. DarkhastHaID: the warehouse-request row a purchase row of type
-- 5 was copied from.
CREATE TABLE tDarkhastHa (
    DarkhastHaSN        NUMERIC(19,4) NOT NULL PRIMARY KEY,
    DarkhastID          NUMERIC(19,4) NOT NULL REFERENCES tDarkhast (DarkhastSN) ON DELETE CASCADE,
    Radif               INTEGER,
    GorooheKalaID       NUMERIC(19,4),
    KalaID              NUMERIC(19,4),
    KalaName            VARCHAR(200),
    VahedeSanjeshID     NUMERIC(19,4),
    Tedad               NUMERIC(19,4),
    TedadTasvib         NUMERIC(19,4),
    NiazDate            VARCHAR(8) NOT NULL DEFAULT '',
    NiazTDate           VARCHAR(8) NOT NULL DEFAULT '',
    HamlDafaat          SMALLINT NOT NULL DEFAULT 0,
    AnbarID             NUMERIC(19,4),
    Description         VARCHAR(500),
    TavaghofeSefaresh   SMALLINT NOT NULL DEFAULT 0,
    DarkhastHaID        NUMERIC(19,4),
    res1f               VARCHAR(200),
    Res2f               SMALLINT NOT NULL DEFAULT 0,
    Res3f               VARCHAR(100),
    Res4f               VARCHAR(100),
    res5f               NUMERIC(19,4),
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tDarkhastHa_Darkhast ON tDarkhastHa (DarkhastID, Radif);
CREATE INDEX ix_tDarkhastHa_Kala ON tDarkhastHa (KalaID);

-- Who may draft (DarkhastKonandeh), confirm (TaeedKonandeh) and approve or
-- cancel (TasvibKonandeh) requests of a department, kind and type in a
-- company (Res4f, the company number). res1f: deliverer flag; res3f:
-- orderer flag; res2f: goods-group access 0 none, 1 all.
CREATE TABLE tDastresiDarkhast (
    DastresiDarkhastSN  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    UserID              INTEGER NOT NULL,
    TKhadamatID         NUMERIC(19,4) REFERENCES tTKhadamat (TKhadamatSN),
    DepID               NUMERIC(19,4) REFERENCES tDeparteman (DepID),
    DarkhastKonandeh    SMALLINT NOT NULL DEFAULT 0,
    TaeedKonandeh       SMALLINT NOT NULL DEFAULT 0,
    TasvibKonandeh      SMALLINT NOT NULL DEFAULT 0,
    res1f               SMALLINT NOT NULL DEFAULT 0,
    res2f               SMALLINT NOT NULL DEFAULT 0,
    res3f               SMALLINT NOT NULL DEFAULT 0,
    DarkhastType        SMALLINT NOT NULL,
    Res4f               INTEGER NOT NULL,
    Disabled            SMALLINT NOT NULL DEFAULT 0,
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tDastresiDarkhast_User ON tDastresiDarkhast (UserID, DarkhastType, Res4f);

-- The delivery schedule of a request row: one row per planned shipment.
CREATE TABLE tDarkhastHaHaml (
    DarkhastHaHamlSN    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    DarkhastHaID        NUMERIC(19,4) NOT NULL REFERENCES tDarkhastHa (DarkhastHaSN) ON DELETE CASCADE,
    HamlDate            VARCHAR(8) NOT NULL DEFAULT '',
    HamlTedad           NUMERIC(19,4),
    AnbarID             NUMERIC(19,4),
    Description         VARCHAR(500),
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tDarkhastHaHaml_Row ON tDarkhastHaHaml (DarkhastHaID);

-- Serialises the numbering of new requests of one number base: the insert
-- of a request locks the base's row until its transaction ends.
CREATE TABLE tDarkhastNumberBase (
    Base                BIGINT NOT NULL PRIMARY KEY,
    Uses                BIGINT NOT NULL DEFAULT 0
);
