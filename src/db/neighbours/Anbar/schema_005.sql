-- Warehouse documents as the procurement system reads them: receipts and
-- issue notes (aSanad) with their rows (aRadifeSanad), the transaction kinds
-- of the documents, and the goods each warehouse holds.

-- TarakoneshID: the transaction kind (aTarakonesh); NoeAnbarID: the
-- warehouse kind of the document; MoaserDate: the date from which the
-- document counts; Vaziyat: 4 final, anything else temporary.
CREATE TABLE aTarakonesh (
    TarakoneshID    INTEGER NOT NULL PRIMARY KEY,
    Dsc             VARCHAR(100) NOT NULL,
    Tartib          INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE aSanad (
    SanadSN         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Shomareh        BIGINT NOT NULL,
    Date            VARCHAR(8) NOT NULL DEFAULT '',
    MoaserDate      VARCHAR(8) NOT NULL DEFAULT '',
    TarakoneshID    INTEGER REFERENCES aTarakonesh (TarakoneshID),
    NoeAnbarID      NUMERIC(19,4),
    AnbarID         NUMERIC(19,4) REFERENCES aAnbar (AnbarSN),
    TarafeSanadID   NUMERIC(19,4) REFERENCES aTarafeSanad (TarafeSanadSN),
    Vaziyat         SMALLINT NOT NULL DEFAULT 1,
    BarnamehID      NUMERIC(19,4),
    DarkhastID      NUMERIC(19,4)
);
CREATE INDEX ix_aSanad_MoaserDate ON aSanad (MoaserDate);

-- A row is in force while ESVaziyat is NULL. DarkhastHaID: the request row
-- an issue served; MojavezHaID: the permit row.
CREATE TABLE aRadifeSanad (
    RadifeSanadSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SanadID         NUMERIC(19,4) NOT NULL REFERENCES aSanad (SanadSN) ON DELETE CASCADE,
    KalaID          NUMERIC(19,4) REFERENCES aKala (KalaSN),
    GoroohekalaID   NUMERIC(19,4),
    MeghdareVaredeh NUMERIC(19,4) NOT NULL DEFAULT 0,
    MeghdareSadereh NUMERIC(19,4) NOT NULL DEFAULT 0,
    ESVaziyat       SMALLINT,
    DarkhastHaID    NUMERIC(19,4),
    MojavezHaID     NUMERIC(19,4),
    RadifeBarnamehID NUMERIC(19,4)
);
CREATE INDEX ix_aRadifeSanad_Sanad ON aRadifeSanad (SanadID);
CREATE INDEX ix_aRadifeSanad_Kala ON aRadifeSanad (KalaID);
CREATE INDEX ix_aRadifeSanad_Goroohe ON aRadifeSanad (GoroohekalaID);
CREATE INDEX ix_aRadifeSanad_DarkhastHa ON aRadifeSanad (DarkhastHaID);
CREATE INDEX ix_aRadifeSanad_MojavezHa ON aRadifeSanad (MojavezHaID);

-- The goods a warehouse holds.
CREATE TABLE aKalaAnbar (
    KalaID          NUMERIC(19,4) NOT NULL REFERENCES aKala (KalaSN),
    AnbarID         NUMERIC(19,4) NOT NULL REFERENCES aAnbar (AnbarSN),
    PRIMARY KEY (KalaID, AnbarID)
);
