-- The accounting side: subsidiary accounts, detail accounts and cost
-- centres, the documents posted through the accounting-document channel
-- with their lines, and the register of what each document was posted for
-- (one column per kind of source; a source is posted at most once).

CREATE TABLE AccMoin (
    MoinCode        VARCHAR(20) NOT NULL PRIMARY KEY,
    Title           VARCHAR(150) NOT NULL
);

CREATE TABLE AccTafzili (
    TafziliCode     VARCHAR(20) NOT NULL PRIMARY KEY,
    Title           VARCHAR(150) NOT NULL
);

CREATE TABLE CostCenter (
    CostID          NUMERIC(19,4) NOT NULL PRIMARY KEY,
    MarkazCode      VARCHAR(20) NOT NULL UNIQUE,
    Title           VARCHAR(150) NOT NULL
);

-- SanadNo runs from 1 in each SanadYear (the Jalali year of SanadDate).
-- SubSystem, SysName, HostName, UserID: who posted it, as the channel was
-- set up; Kind: the posting's kind as the caller gave it.
CREATE TABLE Sanad (
    SanadID         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SanadYear       INTEGER NOT NULL,
    SanadNo         INTEGER NOT NULL,
    SanadDate       VARCHAR(8) NOT NULL,
    Sharh           VARCHAR(500) NOT NULL,
    Kind            SMALLINT NOT NULL,
    SubSystem       SMALLINT NOT NULL,
    SysName         VARCHAR(50) NOT NULL,
    HostName        VARCHAR(100) NOT NULL,
    UserID          INTEGER NOT NULL,
    MakeDate        VARCHAR(8) NOT NULL,
    UNIQUE (SanadYear, SanadNo)
);

CREATE TABLE SanadNumberLock (
    Base            INTEGER NOT NULL PRIMARY KEY,
    Uses            BIGINT NOT NULL DEFAULT 0
);

CREATE TABLE SanadRow (
    SanadID         NUMERIC(19,4) NOT NULL REFERENCES Sanad (SanadID) ON DELETE CASCADE,
    RowNo           INTEGER NOT NULL,
    Moin            VARCHAR(20) NOT NULL REFERENCES AccMoin (MoinCode),
    Tafzili         VARCHAR(20),
    MarkazCode      VARCHAR(20),
    Sharh           VARCHAR(500) NOT NULL DEFAULT '',
    Bed             NUMERIC(19,4) NOT NULL DEFAULT 0,
    Bes             NUMERIC(19,4) NOT NULL DEFAULT 0,
    Amount          NUMERIC(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (SanadID, RowNo)
);

-- factorsn: an invoice; DarkhastCheckSn: a cheque request.
CREATE TABLE SanadSource (
    SanadID         NUMERIC(19,4) NOT NULL REFERENCES Sanad (SanadID) ON DELETE CASCADE,
    factorsn        NUMERIC(19,4) UNIQUE,
    DarkhastCheckSn NUMERIC(19,4) UNIQUE
);
CREATE INDEX ix_SanadSource_Sanad ON SanadSource (SanadID);
