-- The stage catalogue, the stage plan of a master order, the delivery plan
-- of an order line, and order numbers unique within a procurement unit.

CREATE TABLE tMarahelSefaresh (
    MarahelSefareshSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    MarahelSefareshCode VARCHAR(20),
    Sharh               VARCHAR(100),
    ModatStandard       INTEGER,
    Tozih               VARCHAR(500),
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);

-- Tartib: the stage's place in the plan; Modat: its duration in days.
CREATE TABLE tSefareshXMarahel (
    SefareshXMarahelSN  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SefareshID          NUMERIC(19,4) NOT NULL REFERENCES tSefaresh (SefareshSN) ON DELETE CASCADE,
    MarahelSefareshID   NUMERIC(19,4) REFERENCES tMarahelSefaresh (MarahelSefareshSN),
    Tartib              INTEGER,
    Modat               INTEGER,
    Tozih               VARCHAR(500),
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tSefareshXMarahel_Sefaresh ON tSefareshXMarahel (SefareshID);

-- One delivery of an order line: from and to date, quantity, destination.
CREATE TABLE tZamanBandieErsal (
    ZamanBandieErsalSN  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SefareshHaID        NUMERIC(19,4) NOT NULL REFERENCES tSefareshHa (SefareshHaSN) ON DELETE CASCADE,
    fDate               VARCHAR(8) NOT NULL DEFAULT '',
    tDate               VARCHAR(8) NOT NULL DEFAULT '',
    Meghdar             NUMERIC(19,4),
    AnbarID             NUMERIC(19,4),
    Tozih               VARCHAR(500),
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tZamanBandieErsal_SefareshHa ON tZamanBandieErsal (SefareshHaID);

-- Serialises the numbering of new orders of one unit and year.
CREATE TABLE tSefareshNumberBase (
    Base                BIGINT NOT NULL PRIMARY KEY,
    Uses                BIGINT NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ux_tSefaresh_Number ON tSefaresh (KelvandarID, SefareshNO);
CREATE INDEX ix_tSefaresh_Marja ON tSefaresh (MarjaSefareshID);
