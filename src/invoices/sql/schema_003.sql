-- The rest of the invoice record: operations and receipt links of a line,
-- extra costs and duties of an invoice, the invoice types with their per-unit
-- conditions, the return documents of a cash-paid store invoice and the
-- cash-payment suppliers of each store.

-- A store invoice pays for one warehouse receipt: of the invoices that are
-- not void (Res4f 0), at most one names a receipt.
CREATE UNIQUE INDEX ux_tFactor_Sanad ON tFactor (SanadId) WHERE SanadId IS NOT NULL AND Res4f <> '0';
CREATE INDEX ix_tFactor_Supplier ON tFactor (SaderKonandehID);

-- The operations of a line kept in operations mode 2.
CREATE TABLE tFactorHaAmaliat (
    FactorHaAmaliatSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FactorHaID          NUMERIC(19,4) NOT NULL REFERENCES tFactorHa (FactorHaSN) ON DELETE CASCADE,
    NoeAmaliatID        NUMERIC(19,4) REFERENCES tNoeAmaliat (NoeAmaliatSN),
    Mablagh             NUMERIC(19,4),
    Tozih               VARCHAR(500)
);
CREATE INDEX ix_tFactorHaAmaliat_Line ON tFactorHaAmaliat (FactorHaID);

-- The warehouse receipt rows a line is tied to. Meghdar: the part of the
-- line's quantity this receipt row covers. Res2f: the invoice type's sum
-- group, written with every save of the link.
CREATE TABLE tFactorHaXSanad (
    FactorHaXSanadSN    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FactorHaID          NUMERIC(19,4) NOT NULL REFERENCES tFactorHa (FactorHaSN) ON DELETE CASCADE,
    RadifeSanadID       NUMERIC(19,4),
    AnbarID             NUMERIC(19,4),
    Shomareh            VARCHAR(20),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    Meghdar             NUMERIC(19,4),
    Res2f               VARCHAR(100)
);
CREATE INDEX ix_tFactorHaXSanad_Line ON tFactorHaXSanad (FactorHaID);
CREATE INDEX ix_tFactorHaXSanad_Radif ON tFactorHaXSanad (RadifeSanadID);
CREATE INDEX ix_tFactorHaXSanad_Shomareh ON tFactorHaXSanad (Shomareh);

-- NahvehPardakht: 1 cheque, 2 petty cash.
CREATE TABLE tHazinehFactor (
    HazinehFactorSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FactorID            NUMERIC(19,4) NOT NULL REFERENCES tFactor (FactorSN) ON DELETE CASCADE,
    HazinehID           NUMERIC(19,4) REFERENCES tHazineh (HazinehSN),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    NahvehPardakht      SMALLINT NOT NULL DEFAULT 1 CHECK (NahvehPardakht IN (1, 2)),
    ShomarehCheque      VARCHAR(30),
    ChequeDate          VARCHAR(8) NOT NULL DEFAULT '',
    Mablagh             NUMERIC(19,4),
    Tozih               VARCHAR(500)
);
CREATE INDEX ix_tHazinehFactor_Factor ON tHazinehFactor (FactorID);

CREATE TABLE tAvarezeFactor (
    AvarezeFactorSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FactorID            NUMERIC(19,4) NOT NULL REFERENCES tFactor (FactorSN) ON DELETE CASCADE,
    NoeAvarezID         NUMERIC(19,4) REFERENCES tNoeAvarez (NoeAvarezSN),
    Mablagh             NUMERIC(19,4)
);
CREATE INDEX ix_tAvarezeFactor_Factor ON tAvarezeFactor (FactorID);

-- Invoice types. The five flags say what an invoice of the type must hold
-- before it is made final (lines, receipt links of every line, an operation
-- type on single-operation lines, lines from order lines) and whether a free
-- goods name is allowed. Res2f: the sum group.
CREATE TABLE tNoeFactor (
    NoeFactorSN         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Code                VARCHAR(20),
    Sharh               VARCHAR(100) NOT NULL,
    FactorHa            SMALLINT NOT NULL DEFAULT 1 CHECK (FactorHa IN (0, 1)),
    Sanad               SMALLINT NOT NULL DEFAULT 1 CHECK (Sanad IN (0, 1)),
    Amaliat             SMALLINT NOT NULL DEFAULT 1 CHECK (Amaliat IN (0, 1)),
    Sefaresh            SMALLINT NOT NULL DEFAULT 1 CHECK (Sefaresh IN (0, 1)),
    KalaText            SMALLINT NOT NULL DEFAULT 0 CHECK (KalaText IN (0, 1)),
    Disabled            SMALLINT NOT NULL DEFAULT 0 CHECK (Disabled IN (0, 1)),
    Res2f               VARCHAR(100),
    Tozih               VARCHAR(500)
);

-- A type enabled in a unit, with the unit's own flags (these, not the
-- type's, decide).
CREATE TABLE tNoeFactorXKelvandar (
    NoeFactorXKelvandarSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    NoeFactorID         NUMERIC(19,4) NOT NULL REFERENCES tNoeFactor (NoeFactorSN),
    KelvandarID         NUMERIC(19,4) NOT NULL REFERENCES tKelvandar (KelvandarSN),
    FactorHa            SMALLINT NOT NULL DEFAULT 1 CHECK (FactorHa IN (0, 1)),
    Sanad               SMALLINT NOT NULL DEFAULT 1 CHECK (Sanad IN (0, 1)),
    Amaliat             SMALLINT NOT NULL DEFAULT 1 CHECK (Amaliat IN (0, 1)),
    Sefaresh            SMALLINT NOT NULL DEFAULT 1 CHECK (Sefaresh IN (0, 1)),
    KalaText            SMALLINT NOT NULL DEFAULT 0 CHECK (KalaText IN (0, 1)),
    Disabled            SMALLINT NOT NULL DEFAULT 0 CHECK (Disabled IN (0, 1)),
    Tozih               VARCHAR(500),
    UNIQUE (NoeFactorID, KelvandarID)
);

-- The two modes of the store invoice screen; they have no unit rows.
INSERT INTO tNoeFactor (NoeFactorSN, Code, Sharh, FactorHa, Sanad, Amaliat, Sefaresh, KalaText)
VALUES (1.842, '1842', 'فاكتورها', 1, 1, 0, 0, 0);
INSERT INTO tNoeFactor (NoeFactorSN, Code, Sharh, FactorHa, Sanad, Amaliat, Sefaresh, KalaText)
VALUES (2.842, '2842', 'فاكتورهاي تنخواه پرداخت نقدي', 1, 1, 0, 0, 0);

-- The warehouse return documents that go with a cash-paid store invoice.
CREATE TABLE tFactorReject (
    FactorRejectSN      NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FactorID            NUMERIC(19,4) NOT NULL REFERENCES tFactor (FactorSN) ON DELETE CASCADE,
    SanadId             NUMERIC(19,4) NOT NULL,
    IUserId             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserId             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT '',
    UNIQUE (FactorID, SanadId)
);

-- The suppliers a store pays in cash, one row per store and supplier.
CREATE TABLE tCashPayment (
    CashPaymentId       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    PeymankarId         NUMERIC(19,4) NOT NULL REFERENCES tPeymankar (PeymankarSN),
    KelvandarId         NUMERIC(19,4) NOT NULL REFERENCES tKelvandar (KelvandarSN),
    iUserid             INTEGER,
    iDate               VARCHAR(8) NOT NULL DEFAULT '',
    uUserid             INTEGER,
    uDate               VARCHAR(8) NOT NULL DEFAULT '',
    UNIQUE (KelvandarId, PeymankarId)
);
