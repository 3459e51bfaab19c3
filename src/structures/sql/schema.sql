-- Product structures: versions of the bill of materials of a produced goods
-- (its weight per piece and the share of each raw material), raw-material
-- formulas, and the recipients of the structure-change alert.
--
-- Vaziat / Vaziyat: 1 temporary, 4 final. IsDone: 1 (or NULL) not acted on,
-- 4 acted on, only on a final version. NoeSakhtar: 0 bottle, 1 cap.
-- Vazn and Taghrib are grams per piece, a line's Meghdar a percentage of the
-- piece's weight.

CREATE TABLE tSakhtar (
    SakhtarSN       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KalaID          NUMERIC(19,4) NOT NULL,
    Noskheh         INTEGER NOT NULL DEFAULT 0,
    EjraDate        VARCHAR(8) NOT NULL DEFAULT '',
    Vazn            NUMERIC(19,4),
    Taghrib         NUMERIC(19,4) DEFAULT 0,
    NoeSakhtar      SMALLINT NOT NULL DEFAULT 0 CHECK (NoeSakhtar IN (0, 1)),
    Vaziat          SMALLINT NOT NULL DEFAULT 1 CHECK (Vaziat IN (1, 4)),
    IsDone          SMALLINT DEFAULT 1 CHECK (IsDone IS NULL OR IsDone = 1 OR (IsDone = 4 AND Vaziat = 4)),
    UserID_Name     VARCHAR(60),
    DateSabt        VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ux_tSakhtar_Kala_Noskheh ON tSakhtar (KalaID, Noskheh);

CREATE TABLE tSakhtarHa (
    SakhtarHaSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SakhtarID       NUMERIC(19,4) NOT NULL REFERENCES tSakhtar (SakhtarSN) ON DELETE CASCADE,
    AvaliehKalaID   NUMERIC(19,4) NOT NULL,
    Meghdar         NUMERIC(19,4)
);
CREATE INDEX ix_tSakhtarHa_Sakhtar ON tSakhtarHa (SakhtarID);

-- The goods whose versions a save is numbering or checking: a save takes
-- its goods' row here first, so two saves of one goods wait for each other.
CREATE TABLE tSakhtarKalaLock (
    KalaID          NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Uses            INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE tSakhtarMavad (
    SakhtarMavadSN  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KalaID          NUMERIC(19,4) NOT NULL,
    FormulNo        INTEGER,
    EjraDate        VARCHAR(8) NOT NULL DEFAULT '',
    Vaziyat         SMALLINT NOT NULL DEFAULT 1 CHECK (Vaziyat IN (1, 4)),
    Tozih           VARCHAR(500),
    UserID_Name     VARCHAR(60),
    DateSabt        VARCHAR(8) NOT NULL DEFAULT ''
);

CREATE TABLE tSakhtarMavadHa (
    SakhtarMavadHaSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SakhtarMavadID  NUMERIC(19,4) NOT NULL REFERENCES tSakhtarMavad (SakhtarMavadSN) ON DELETE CASCADE,
    KalaID          NUMERIC(19,4) NOT NULL,
    Meghdar         NUMERIC(19,6),
    Darsad          NUMERIC(19,4),
    Tozih           VARCHAR(500)
);
CREATE INDEX ix_tSakhtarMavadHa_Mavad ON tSakhtarMavadHa (SakhtarMavadID);

-- Who receives the structure-change alert: a user of the security database
-- and his department; Active 1 receives it.
CREATE TABLE tAlertSakhtarAccess_ (
    AlertSN         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    UserID          INTEGER NOT NULL,
    DepID           NUMERIC(19,4),
    Active          SMALLINT NOT NULL DEFAULT 0 CHECK (Active IN (0, 1))
);
