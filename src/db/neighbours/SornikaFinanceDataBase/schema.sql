-- The finance database, as far as procurement reads it: the currencies, and
-- the petty-cash funds of the units with the users who work each fund.

-- ISRaiej: 1 a currency in use.
CREATE TABLE CurrencyType (
    CurrencyTypeID  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    CurrencyTypeFr  VARCHAR(50) NOT NULL,
    ISRaiej         SMALLINT NOT NULL DEFAULT 1 CHECK (ISRaiej IN (0, 1))
);

-- A petty-cash fund: its number, its holder and the procurement unit it
-- belongs to.
CREATE TABLE Fund (
    FundID          NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FundNo          INTEGER NOT NULL UNIQUE,
    Holder          VARCHAR(100) NOT NULL,
    KelvandarID     NUMERIC(19,4) NOT NULL
);

-- The users of a fund; IsMaster 1: the user the fund is his own.
CREATE TABLE FundUser (
    FundUserID      NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FundID          NUMERIC(19,4) NOT NULL REFERENCES Fund (FundID),
    UserID          INTEGER NOT NULL,
    IsMaster        SMALLINT NOT NULL DEFAULT 0 CHECK (IsMaster IN (0, 1)),
    UNIQUE (FundID, UserID)
);
