-- Non-operating income received from suppliers: income types, incomes (a
-- supplier, a type and a period) with the payments received for them and the
-- staff they are assigned to; the payment types and the staff are kept
-- without a screen.
--
-- tInCome.Status: 1 temporary, 2 final. IsNoneInCome: 0 the incomes, 1 the
-- incomes kept outside income. Amounts in rials. Audit columns: the user
-- number and the Jalali date of the insert (i...) and of the last update
-- (u...).

CREATE TABLE tIncomeType (
    InComeTypeId    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    InComeTypeCode  INTEGER,
    InComeTypeDesc  VARCHAR(100) NOT NULL DEFAULT ''
);

CREATE TABLE tPaymentType (
    PaymentTypeId   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    PayTypeDesc     VARCHAR(100) NOT NULL
);

CREATE TABLE tOwner (
    OwnerId         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    OwnerName       VARCHAR(50) NOT NULL DEFAULT '',
    OwnerLastName   VARCHAR(50) NOT NULL DEFAULT ''
);

CREATE TABLE tInCome (
    IncomeId        NUMERIC(19,4) NOT NULL PRIMARY KEY,
    PeymankarId     NUMERIC(19,4) REFERENCES tPeymankar (PeymankarSN),
    InComeTypeId    NUMERIC(19,4) REFERENCES tIncomeType (InComeTypeId),
    fDate           VARCHAR(8) NOT NULL DEFAULT '',
    tDate           VARCHAR(8) NOT NULL DEFAULT '',
    Status          SMALLINT NOT NULL DEFAULT 1 CHECK (Status IN (1, 2)),
    IsNoneInCome    SMALLINT NOT NULL DEFAULT 0 CHECK (IsNoneInCome IN (0, 1)),
    Dsc             VARCHAR(500),
    iUserid         INTEGER,
    iDate           VARCHAR(8),
    uUserid         INTEGER,
    uDate           VARCHAR(8)
);
CREATE INDEX ix_tInCome_Mode ON tInCome (IsNoneInCome);

CREATE TABLE tInComeD (
    IncomeDId       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    IncomeId        NUMERIC(19,4) NOT NULL REFERENCES tInCome (IncomeId) ON DELETE CASCADE,
    PayTypeId       NUMERIC(19,4) REFERENCES tPaymentType (PaymentTypeId),
    Amount          NUMERIC(19,4) NOT NULL DEFAULT 0,
    Date            VARCHAR(8) NOT NULL DEFAULT '',
    Dsc             VARCHAR(500),
    iUserid         INTEGER,
    iDate           VARCHAR(8),
    uUserid         INTEGER,
    uDate           VARCHAR(8)
);
CREATE INDEX ix_tInComeD_Income ON tInComeD (IncomeId);
CREATE INDEX ix_tInComeD_Date ON tInComeD (Date);

CREATE TABLE tInComeOwner (
    IncomeOwnerId   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    IncomeId        NUMERIC(19,4) NOT NULL REFERENCES tInCome (IncomeId) ON DELETE CASCADE,
    OwnerId         NUMERIC(19,4) REFERENCES tOwner (OwnerId),
    iUserid         INTEGER,
    iDate           VARCHAR(8),
    uUserid         INTEGER,
    uDate           VARCHAR(8)
);
CREATE INDEX ix_tInComeOwner_Income ON tInComeOwner (IncomeId);

INSERT INTO tPaymentType (PaymentTypeId, PayTypeDesc) VALUES (1.111, 'نقدي');
INSERT INTO tPaymentType (PaymentTypeId, PayTypeDesc) VALUES (2.111, 'چك');
INSERT INTO tPaymentType (PaymentTypeId, PayTypeDesc) VALUES (3.111, 'واريز به حساب');
INSERT INTO tPaymentType (PaymentTypeId, PayTypeDesc) VALUES (4.111, 'كسر از مطالبات');
