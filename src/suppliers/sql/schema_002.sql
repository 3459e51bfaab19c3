-- Departments, request and permit kinds, the kinds each procurement unit
-- handles, the code tables and the goods allowed per request kind.

-- Departments: the requesting and issuing units of requests and permits.
-- Res1f: the department's document party (Anbar aTarafeSanad.TarafeSanadSN).
CREATE TABLE tDeparteman (
    DepID           NUMERIC(19,4) NOT NULL PRIMARY KEY,
    DepName         VARCHAR(100) NOT NULL,
    DepCode         VARCHAR(20),
    Res1f           NUMERIC(19,4),
    Res2f           VARCHAR(100),
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);

-- Request and permit kinds. Res2f: 1 request kind, 2 permit kind.
CREATE TABLE tTKhadamat (
    TKhadamatSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Sharh           VARCHAR(100) NOT NULL,
    Res1f           VARCHAR(100),
    Res2f           SMALLINT NOT NULL DEFAULT 1,
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);

-- The kinds a procurement unit handles.
CREATE TABLE tKelvandarXTKhadamat (
    KelvandarXTKhadamatSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KelvandarID     NUMERIC(19,4) NOT NULL REFERENCES tKelvandar (KelvandarSN),
    TKhadamatID     NUMERIC(19,4) NOT NULL REFERENCES tTKhadamat (TKhadamatSN),
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tKelvandarXTKhadamat_Kelvandar ON tKelvandarXTKhadamat (KelvandarID);

-- Services that suppliers offer.
CREATE TABLE tPKhadamat (
    PKhadamatSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Sharh           VARCHAR(100) NOT NULL,
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);

-- Cost types. Res2f: 1 active, 2 inactive; the IN_ flags say where a cost
-- type is offered.
CREATE TABLE tHazineh (
    HazinehSN       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Sharh           VARCHAR(100) NOT NULL,
    Res2f           SMALLINT NOT NULL DEFAULT 1,
    IN_Factor       SMALLINT NOT NULL DEFAULT 0,
    IN_Gharardad    SMALLINT NOT NULL DEFAULT 0,
    IN_Ghaleb       SMALLINT NOT NULL DEFAULT 0,
    IN_DarkhastCheck SMALLINT NOT NULL DEFAULT 0,
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);

-- Duty types. Res1f: ledger account, Res3f: detail account, Res2f: 1 when
-- the duty counts in the warehouse value.
CREATE TABLE tNoeAvarez (
    NoeAvarezSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Sharh           VARCHAR(100) NOT NULL,
    Darsad          NUMERIC(9,4) NOT NULL DEFAULT 0,
    Res1f           VARCHAR(50),
    Res2f           SMALLINT NOT NULL DEFAULT 0,
    Res3f           VARCHAR(50),
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);

-- Contract parameters.
CREATE TABLE tGharardadParam (
    GharardadParamSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Sharh           VARCHAR(100) NOT NULL,
    GharardadParamNO INTEGER,
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);

-- Contract and approval types. Res2f: the group the production contracts
-- sum them in.
CREATE TABLE tNoeGharardad (
    NoeGharardadSN  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Sharh           VARCHAR(100) NOT NULL,
    Res2f           VARCHAR(50),
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);

-- Operation types of order and invoice lines. Res2f: 1 active, 2 inactive.
CREATE TABLE tNoeAmaliat (
    NoeAmaliatSN    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    NoeAmaliatCode  VARCHAR(20),
    Sharh           VARCHAR(100) NOT NULL,
    Res2f           SMALLINT NOT NULL DEFAULT 1,
    Description     VARCHAR(250),
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);

-- Goods groups and goods (Anbar keys) a request kind may carry.
CREATE TABLE tTKhadamatXKala (
    TKhadamatXKalaSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    TKhadamatID     NUMERIC(19,4) NOT NULL REFERENCES tTKhadamat (TKhadamatSN),
    GorooheKalaID   NUMERIC(19,4),
    KalaID          NUMERIC(19,4),
    Disabled        SMALLINT NOT NULL DEFAULT 0,
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tTKhadamatXKala_Kala ON tTKhadamatXKala (KalaID);

-- Commission percentages by target-attainment band.
CREATE TABLE PoorsantPercent (
    PoorsantPercentSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    P1              NUMERIC(9,4),
    P2              NUMERIC(9,4),
    P3              NUMERIC(9,4),
    P4              NUMERIC(9,4),
    P5              NUMERIC(9,4)
);
