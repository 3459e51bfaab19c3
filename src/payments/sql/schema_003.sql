-- Cheque requests, continued: the deductions set against a request (a
-- returned or short warehouse document of the supplier, valued in rials),
-- the series lock of the receipt numbers, and the order number by which a
-- request is known to the treasury.
--
-- DarkhastCheckNO and Shomareh hold whole numbers as their plain digits
-- (no sign, no leading zero) or NULL; the write guard keeps them so. The
-- order number is COALESCE(Shomareh, DarkhastCheckNO): unique over all
-- requests.

CREATE TABLE tDarkhastCheckHaBes (
    DarkhastCheckHaBesSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    DarkhastCheckID     NUMERIC(19,4) NOT NULL REFERENCES tDarkhastCheck (DarkhastCheckSN) ON DELETE CASCADE,
    kosooratID          NUMERIC(19,4) NOT NULL REFERENCES tKosooratType (KosooratTypeSN),
    SanadID             NUMERIC(19,4) NOT NULL,
    Mablagh             NUMERIC(19,4) NOT NULL DEFAULT 0,
    Tozih               VARCHAR(500)
);
CREATE INDEX ix_tDarkhastCheckHaBes_Header ON tDarkhastCheckHaBes (DarkhastCheckID);
CREATE INDEX ix_tDarkhastCheckHaBes_Sanad ON tDarkhastCheckHaBes (SanadID);

-- One row (Base 0): the lock of the receipt-number series.
CREATE TABLE tDarkhastCheckNumberBase (
    Base                BIGINT NOT NULL PRIMARY KEY,
    Uses                BIGINT NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX ux_tDarkhastCheck_OrderNo ON tDarkhastCheck ((COALESCE(Shomareh, DarkhastCheckNO)));

-- The requests' statuses as the screen's status frame names them.
CREATE TABLE DarkhastCheckVaziyatCode (
    Vaziyat             SMALLINT NOT NULL PRIMARY KEY,
    Sharh               VARCHAR(50) NOT NULL
);
INSERT INTO DarkhastCheckVaziyatCode (Vaziyat, Sharh) VALUES (1, 'موقت');
INSERT INTO DarkhastCheckVaziyatCode (Vaziyat, Sharh) VALUES (2, 'تاييد ');
INSERT INTO DarkhastCheckVaziyatCode (Vaziyat, Sharh) VALUES (3, 'رزرو3');
INSERT INTO DarkhastCheckVaziyatCode (Vaziyat, Sharh) VALUES (4, 'تصويب شده');
INSERT INTO DarkhastCheckVaziyatCode (Vaziyat, Sharh) VALUES (5, 'رزرو2');
INSERT INTO DarkhastCheckVaziyatCode (Vaziyat, Sharh) VALUES (6, 'باطل ');
