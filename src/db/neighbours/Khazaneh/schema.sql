-- The treasury: pay orders that procurement hands over for its cheque
-- requests, and the cheques the treasury writes for them. A pay order walks
-- through the treasury's steps (Step) and desks (Location); a cancelled one
-- keeps its row (Ebtaled 1, with the reason and the day). OrderNo is the
-- cheque request's order number; of one number at most one pay order is
-- live. PayCode: the treasury's code of a pay order, handed back to
-- procurement and used to cancel it. Dates are Jalali texts yyyymmdd.

CREATE TABLE PayOrderType (
    TypeID          INTEGER NOT NULL PRIMARY KEY,
    TypeName        VARCHAR(100) NOT NULL
);

CREATE TABLE Step (
    StepID          INTEGER NOT NULL PRIMARY KEY,
    StepName        VARCHAR(100) NOT NULL
);

CREATE TABLE Location (
    LocationID      INTEGER NOT NULL PRIMARY KEY,
    LocationName    VARCHAR(100) NOT NULL
);

CREATE TABLE EbtalReason (
    EbtalID         INTEGER NOT NULL PRIMARY KEY,
    EbtalDesc       VARCHAR(200) NOT NULL
);

CREATE TABLE ChequeStatus (
    StatusID        INTEGER NOT NULL PRIMARY KEY,
    StatusName      VARCHAR(100) NOT NULL
);

CREATE TABLE PayOrder (
    OrderID         BIGINT NOT NULL PRIMARY KEY,
    OrderNo         BIGINT NOT NULL,
    OrderDate       VARCHAR(8) NOT NULL DEFAULT '',
    PayeeCode       VARCHAR(30),
    ExportFor       VARCHAR(200),
    Payamount       NUMERIC(19,4) NOT NULL,
    Babat           VARCHAR(500),
    NeedDate        VARCHAR(8) NOT NULL DEFAULT '',
    TypeID          INTEGER REFERENCES PayOrderType (TypeID),
    UnitCode        VARCHAR(30),
    Description     VARCHAR(500),
    PayCode         VARCHAR(30) NOT NULL,
    CurrentStepID   INTEGER NOT NULL REFERENCES Step (StepID),
    CurrentLocationID INTEGER NOT NULL REFERENCES Location (LocationID),
    Ebtaled         SMALLINT NOT NULL DEFAULT 0 CHECK (Ebtaled IN (0, 1)),
    EbtalDesc       VARCHAR(500),
    EbtalDate       VARCHAR(8) NOT NULL DEFAULT '',
    InsertUser      INTEGER,
    InsertDate      VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ux_PayOrder_Live ON PayOrder (OrderNo) WHERE Ebtaled = 0;
CREATE UNIQUE INDEX ux_PayOrder_PayCode ON PayOrder (PayCode);

CREATE TABLE Cheque (
    ChequeID        BIGINT NOT NULL PRIMARY KEY,
    OrderID         BIGINT NOT NULL REFERENCES PayOrder (OrderID),
    ChequeNumber    VARCHAR(30) NOT NULL,
    ChequeDate      VARCHAR(8),
    ChequeAmount    NUMERIC(19,4) NOT NULL,
    StatusID        INTEGER NOT NULL REFERENCES ChequeStatus (StatusID),
    StepDate        VARCHAR(8) NOT NULL DEFAULT '',
    InsertDate      VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_Cheque_Order ON Cheque (OrderID);

INSERT INTO PayOrderType (TypeID, TypeName) VALUES (1, 'چك');
INSERT INTO PayOrderType (TypeID, TypeName) VALUES (2, 'حواله بانكي');
INSERT INTO PayOrderType (TypeID, TypeName) VALUES (3, 'علي الحساب');
INSERT INTO Step (StepID, StepName) VALUES (1, 'دريافت دستور پرداخت');
INSERT INTO Step (StepID, StepName) VALUES (2, 'بررسي اسناد');
INSERT INTO Step (StepID, StepName) VALUES (3, 'صدور چك');
INSERT INTO Step (StepID, StepName) VALUES (4, 'تحويل چك');
INSERT INTO Location (LocationID, LocationName) VALUES (1, 'دبيرخانه خزانه داري');
INSERT INTO Location (LocationID, LocationName) VALUES (2, 'واحد رسيدگي');
INSERT INTO Location (LocationID, LocationName) VALUES (3, 'صندوق');
INSERT INTO EbtalReason (EbtalID, EbtalDesc) VALUES (1, 'درخواست تكراري');
INSERT INTO EbtalReason (EbtalID, EbtalDesc) VALUES (2, 'انصراف تامين كننده');
INSERT INTO EbtalReason (EbtalID, EbtalDesc) VALUES (3, 'مغايرت مبلغ');
INSERT INTO EbtalReason (EbtalID, EbtalDesc) VALUES (4, 'بستن درخواست');
INSERT INTO ChequeStatus (StatusID, StatusName) VALUES (1, 'صادر شده');
INSERT INTO ChequeStatus (StatusID, StatusName) VALUES (2, 'آماده تحويل');
INSERT INTO ChequeStatus (StatusID, StatusName) VALUES (3, 'تحويل شده');
