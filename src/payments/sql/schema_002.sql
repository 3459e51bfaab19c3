-- Cheque requests: the header, its lines (an invoice or a contract each) and
-- the kinds of deduction set against a request. The screens and procedures
-- of cheque requests come with their own subsystem work; the invoices read
-- these tables to know what was already requested for an invoice.
--
-- Vaziyat: 1 draft, 2 confirmed, 6 void or closed (3 to 5 reserved). Dates
-- are Jalali texts yyyymmdd.

CREATE TABLE tKosooratType (
    KosooratTypeSN      NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KosooratDesc        VARCHAR(100) NOT NULL
);
INSERT INTO tKosooratType (KosooratTypeSN, KosooratDesc) VALUES (1.111, 'مرجوعي');
INSERT INTO tKosooratType (KosooratTypeSN, KosooratDesc) VALUES (2.111, 'كسري');

CREATE TABLE tDarkhastCheck (
    DarkhastCheckSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    DarkhastCheckNO     VARCHAR(30),
    Shomareh            VARCHAR(30),
    DarkhastCheckDate   VARCHAR(8) NOT NULL DEFAULT '',
    TaeedDate           VARCHAR(8) NOT NULL DEFAULT '',
    DarkhastCheckMablagh NUMERIC(19,4) NOT NULL DEFAULT 0,
    HazinehID           NUMERIC(19,4) REFERENCES tHazineh (HazinehSN),
    PeymankarID         NUMERIC(19,4) REFERENCES tPeymankar (PeymankarSN),
    NiazDate            VARCHAR(8) NOT NULL DEFAULT '',
    CheckNO             VARCHAR(30),
    PayCode             VARCHAR(30),
    CheckDate           VARCHAR(8) NOT NULL DEFAULT '',
    Mablagh             NUMERIC(19,4),
    res2f               VARCHAR(100),
    DarVajh             VARCHAR(200),
    Babat               VARCHAR(500),
    Vaziyat             SMALLINT NOT NULL DEFAULT 1 CHECK (Vaziyat BETWEEN 1 AND 6),
    Tozih               VARCHAR(500),
    KelvandarID         NUMERIC(19,4) REFERENCES tKelvandar (KelvandarSN),
    Res1f               VARCHAR(100),
    res3f               VARCHAR(500),
    res5f               VARCHAR(8) NOT NULL DEFAULT '',
    CurrencyID          NUMERIC(19,4),
    MablaghArzi         NUMERIC(19,4)
);
CREATE INDEX ix_tDarkhastCheck_Supplier ON tDarkhastCheck (PeymankarID);

-- A line covers exactly one invoice or one contract.
CREATE TABLE tDarkhastCheckHa (
    DarkhastCheckHaSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    DarkhastCheckID     NUMERIC(19,4) NOT NULL REFERENCES tDarkhastCheck (DarkhastCheckSN) ON DELETE CASCADE,
    GharardadID         NUMERIC(19,4) REFERENCES tGharardad (GharardadSN),
    FactorID            NUMERIC(19,4) REFERENCES tFactor (FactorSN),
    Mablagh             NUMERIC(19,4) NOT NULL,
    Tozih               VARCHAR(500),
    CHECK ((FactorID IS NULL AND GharardadID IS NOT NULL) OR (FactorID IS NOT NULL AND GharardadID IS NULL))
);
CREATE INDEX ix_tDarkhastCheckHa_Header ON tDarkhastCheckHa (DarkhastCheckID);
CREATE INDEX ix_tDarkhastCheckHa_Factor ON tDarkhastCheckHa (FactorID);
CREATE INDEX ix_tDarkhastCheckHa_Gharardad ON tDarkhastCheckHa (GharardadID);
