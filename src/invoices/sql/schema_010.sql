-- Petty-cash settlements: a numbered, dated entry of a unit that gathers
-- final invoices (tTankhahHa, one row per invoice). Vaziyat on the invoice
-- status scale: 1 temporary, 4 final, 6 void (2, 3 and 5 kept for the
-- status frame's other options). An invoice stands on one settlement that
-- is not void; the line write path keeps that under a lock of the invoice.
CREATE TABLE tTankhah (
    TankhahSN           NUMERIC(19,4) NOT NULL PRIMARY KEY,
    TankhahNo           VARCHAR(50),
    TankhahDate         VARCHAR(8) NOT NULL DEFAULT '',
    KelvandarID         NUMERIC(19,4) REFERENCES tKelvandar (KelvandarSN),
    Vaziyat             SMALLINT NOT NULL DEFAULT 1 CHECK (Vaziyat BETWEEN 1 AND 6),
    Tozih               VARCHAR(500)
);
CREATE INDEX ix_tTankhah_Kelvandar ON tTankhah (KelvandarID, TankhahDate);

CREATE TABLE tTankhahHa (
    TankhahHaSN         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    TankhahID           NUMERIC(19,4) NOT NULL REFERENCES tTankhah (TankhahSN) ON DELETE CASCADE,
    FactorID            NUMERIC(19,4) NOT NULL REFERENCES tFactor (FactorSN),
    Tozih               VARCHAR(500)
);
CREATE INDEX ix_tTankhahHa_Tankhah ON tTankhahHa (TankhahID);
CREATE INDEX ix_tTankhahHa_Factor ON tTankhahHa (FactorID);
