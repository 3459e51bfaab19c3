-- Production contracts (tGharardad rows with IsProduction 1): the values of
-- contract parameters per contract and per contract row, the payment
-- schedule, the duties and the delivery schedule of each row. Each goes
-- with its contract or contract row.

CREATE TABLE tGharardadXParam (
    GharardadXParamSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadID         NUMERIC(19,4) NOT NULL REFERENCES tGharardad (GharardadSN) ON DELETE CASCADE,
    GharardadParamID    NUMERIC(19,4) REFERENCES tGharardadParam (GharardadParamSN),
    Meghdar             VARCHAR(100)
);
CREATE INDEX ix_tGharardadXParam_Contract ON tGharardadXParam (GharardadID);

CREATE TABLE tGharardadHaXParam (
    GharardadHaXParamSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadHaID       NUMERIC(19,4) NOT NULL REFERENCES tGharardadHa (GharardadHaSN) ON DELETE CASCADE,
    GharardadParamID    NUMERIC(19,4) REFERENCES tGharardadParam (GharardadParamSN),
    Meghdar             VARCHAR(100)
);
CREATE INDEX ix_tGharardadHaXParam_Row ON tGharardadHaXParam (GharardadHaID);

-- NahvehPardakht: 0 cheque, 1 cash.
CREATE TABLE tZamanbandiePardakht (
    ZamanbandiePardakhtSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadID         NUMERIC(19,4) NOT NULL REFERENCES tGharardad (GharardadSN) ON DELETE CASCADE,
    HazinehID           NUMERIC(19,4) REFERENCES tHazineh (HazinehSN),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    NahvehPardakht      SMALLINT CHECK (NahvehPardakht IN (0, 1)),
    ShomarehCheque      VARCHAR(30),
    ChequeDate          VARCHAR(8) NOT NULL DEFAULT '',
    Mablagh             NUMERIC(19,4),
    Tozih               VARCHAR(500)
);
CREATE INDEX ix_tZamanbandiePardakht_Contract ON tZamanbandiePardakht (GharardadID);

CREATE TABLE tAvarezeGharardad (
    AvarezeGharardadSN  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadID         NUMERIC(19,4) NOT NULL REFERENCES tGharardad (GharardadSN) ON DELETE CASCADE,
    NoeAvarezID         NUMERIC(19,4) REFERENCES tNoeAvarez (NoeAvarezSN),
    Mablagh             NUMERIC(19,4)
);
CREATE INDEX ix_tAvarezeGharardad_Contract ON tAvarezeGharardad (GharardadID);

CREATE TABLE tZamanbandieTahvil (
    ZamanbandieTahvilSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    GharardadHaID       NUMERIC(19,4) NOT NULL REFERENCES tGharardadHa (GharardadHaSN) ON DELETE CASCADE,
    Dately              VARCHAR(8) NOT NULL DEFAULT '',
    Tedad               NUMERIC(19,4)
);
CREATE INDEX ix_tZamanbandieTahvil_Row ON tZamanbandieTahvil (GharardadHaID);
