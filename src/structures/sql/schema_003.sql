-- Raw-material formulas keep a component's amount to seven decimals; label
-- parameters with their values, the papers of a label with the other labels
-- printed beside it, and a label's parameter values.
--
-- Vaziyat / Vaziat of the label tables: 1 temporary, 4 final. Standard: 1
-- for the one standard paper of a label (a partial unique index keeps it
-- one). OptJahat: 0 the front of the label, 1 its back.

CREATE TABLE tSakhtarMavadHa_new (
    SakhtarMavadHaSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SakhtarMavadID  NUMERIC(19,4) NOT NULL REFERENCES tSakhtarMavad (SakhtarMavadSN) ON DELETE CASCADE,
    KalaID          NUMERIC(19,4) NOT NULL,
    Meghdar         NUMERIC(19,8),
    Darsad          NUMERIC(19,4),
    Tozih           VARCHAR(500)
);
INSERT INTO tSakhtarMavadHa_new (SakhtarMavadHaSN, SakhtarMavadID, KalaID, Meghdar, Darsad, Tozih)
SELECT SakhtarMavadHaSN, SakhtarMavadID, KalaID, Meghdar, Darsad, Tozih FROM tSakhtarMavadHa;
DROP TABLE tSakhtarMavadHa;
ALTER TABLE tSakhtarMavadHa_new RENAME TO tSakhtarMavadHa;
CREATE INDEX ix_tSakhtarMavadHa_Mavad ON tSakhtarMavadHa (SakhtarMavadID);

CREATE TABLE tLabelParam (
    LabelParamSN    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Code            INTEGER,
    Sharh           VARCHAR(100),
    Tozih           VARCHAR(300)
);

CREATE TABLE tLabelParamHa (
    LabelParamHaSN  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    LabelParamID    NUMERIC(19,4) NOT NULL REFERENCES tLabelParam (LabelParamSN),
    Code            INTEGER,
    Sharh           VARCHAR(100),
    Tozih           VARCHAR(300)
);
CREATE INDEX ix_tLabelParamHa_Param ON tLabelParamHa (LabelParamID);

CREATE TABLE tSakhtarLabel (
    SakhtarLabelSN  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KalaID          NUMERIC(19,4) NOT NULL,
    GorooheKalaID   NUMERIC(19,4),
    Tedad           INTEGER,
    ShablonNo       VARCHAR(50),
    Standard        SMALLINT NOT NULL DEFAULT 0 CHECK (Standard IN (0, 1)),
    Vaziyat         SMALLINT NOT NULL DEFAULT 1 CHECK (Vaziyat IN (1, 4)),
    Tozih           VARCHAR(300),
    UserID_Name     VARCHAR(60),
    DateSabt        VARCHAR(8) NOT NULL DEFAULT '',
    TypeVahed       SMALLINT,
    Olaviat         INTEGER
);
CREATE INDEX ix_tSakhtarLabel_Kala ON tSakhtarLabel (KalaID);
CREATE UNIQUE INDEX ux_tSakhtarLabel_Standard ON tSakhtarLabel (KalaID) WHERE Standard = 1;

CREATE TABLE tSakhtarLabelHa (
    SakhtarLabelHaSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SakhtarLabelID  NUMERIC(19,4) NOT NULL REFERENCES tSakhtarLabel (SakhtarLabelSN) ON DELETE CASCADE,
    KalaID          NUMERIC(19,4) NOT NULL,
    Tedad           INTEGER,
    TypeVahed       SMALLINT,
    Tozih           VARCHAR(300)
);
CREATE INDEX ix_tSakhtarLabelHa_Label ON tSakhtarLabelHa (SakhtarLabelID);

CREATE TABLE tLabelXParam (
    LabelXParamSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KalaID          NUMERIC(19,4) NOT NULL,
    OptJahat        SMALLINT NOT NULL DEFAULT 0 CHECK (OptJahat IN (0, 1)),
    LabelParamID    NUMERIC(19,4) REFERENCES tLabelParam (LabelParamSN),
    LabelParamHaID  NUMERIC(19,4) REFERENCES tLabelParamHa (LabelParamHaSN),
    ParamValue      VARCHAR(200),
    Vaziat          SMALLINT NOT NULL DEFAULT 1 CHECK (Vaziat IN (1, 4)),
    Tozih           VARCHAR(300)
);
CREATE INDEX ix_tLabelXParam_Kala ON tLabelXParam (KalaID);
