-- Warehouse permits: a header per permit (transfer between warehouses, type
-- 9, or trust delivery to a party, type 8) and its goods rows, which go
-- with it. A row may name the request row it was copied from; deleting a
-- request row never reaches into a permit.
CREATE TABLE tMojavez (
    MojavezSN           NUMERIC(19,4) NOT NULL PRIMARY KEY,
    MojavezNO           VARCHAR(20) NOT NULL,
    TKhadamatID         NUMERIC(19,4) REFERENCES tTKhadamat (TKhadamatSN),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    DarkhastID          NUMERIC(19,4) REFERENCES tDarkhast (DarkhastSN),
    DepID               NUMERIC(19,4) REFERENCES tDeparteman (DepID),
    TanzimKonandehID    INTEGER,
    TaeedKonandehID     INTEGER,
    TasvibKonandehID    INTEGER,
    Tozih               VARCHAR(500),
    DalilEbtal          VARCHAR(500),
    Vaziat              SMALLINT NOT NULL DEFAULT 1,
    MojavezType         SMALLINT NOT NULL,
    FAnbarID            NUMERIC(19,4),
    TAnbarID            NUMERIC(19,4),
    TarafeSanadID       NUMERIC(19,4),
    FactoryID           NUMERIC(19,4),
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ux_tMojavez_MojavezNO ON tMojavez (MojavezNO);
CREATE INDEX ix_tMojavez_Darkhast ON tMojavez (DarkhastID);
CREATE INDEX ix_tMojavez_Kind ON tMojavez (MojavezType, TKhadamatID, DepID, Vaziat);
-- A request is named by one transfer permit at most.
CREATE UNIQUE INDEX ux_tMojavez_TransferRequest ON tMojavez (DarkhastID) WHERE MojavezType = 9;

CREATE TABLE tMojavezHa (
    MojavezHaSN         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    MojavezID           NUMERIC(19,4) NOT NULL REFERENCES tMojavez (MojavezSN) ON DELETE CASCADE,
    GorooheKalaID       NUMERIC(19,4),
    KalaID              NUMERIC(19,4),
    Tedad               NUMERIC(19,4),
    TedadTasvib         NUMERIC(19,4),
    DarkhastHaID        NUMERIC(19,4) REFERENCES tDarkhastHa (DarkhastHaSN),
    Tozih               VARCHAR(500),
    Res1f               SMALLINT,
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tMojavezHa_Mojavez ON tMojavezHa (MojavezID);
CREATE INDEX ix_tMojavezHa_DarkhastHa ON tMojavezHa (DarkhastHaID);

-- One row per number base that has numbered a permit: the insert takes the
-- base's row lock, so two drafters of one base number one after the other.
CREATE TABLE tMojavezNumberBase (
    Base                BIGINT NOT NULL PRIMARY KEY,
    Uses                BIGINT NOT NULL DEFAULT 0
);
