-- Goods that travel straight between suppliers and contractors, and the
-- stock counts kept of goods held at contractors.
--
-- A send-and-receive document (tErsalDaryaft) names its sender and receiver
-- (both tPeymankar), its date, the contractor's warehouse receipt number
-- (ShomarehSanad) and its procurement unit. Shomareh: the unit's document
-- number, given by the database at insert. Res2f: status, 1 temporary, 4
-- final, 6 cancelled (2, 3, 5 reserved). Res1f: procurement sub-unit code
-- (NULL for both, 'ZURURAZUDURIROZA' or 'REVOVOZIVIROZ'); Res3f: who
-- registered it ("<user>_<name>"); DateSabt: the day of its last save; Res5f:
-- description. R_SanadID, H_SanadID and the lines' R_RadifeSanadID,
-- H_RadifeSanadID link warehouse documents; the program does not fill them.
CREATE TABLE tErsalDaryaft (
    ErsalDaryaftSN      NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Shomareh            INTEGER,
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    ErsalID             NUMERIC(19,4) REFERENCES tPeymankar (PeymankarSN),
    DaryaftID           NUMERIC(19,4) REFERENCES tPeymankar (PeymankarSN),
    ShomarehSanad       VARCHAR(50),
    R_SanadID           NUMERIC(19,4),
    H_SanadID           NUMERIC(19,4),
    KelvandarID         NUMERIC(19,4),
    Res1f               VARCHAR(100),
    Res2f               SMALLINT NOT NULL DEFAULT 1,
    Res3f               VARCHAR(100),
    Res5f               VARCHAR(500),
    DateSabt            VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tErsalDaryaft_Kelvandar ON tErsalDaryaft (KelvandarID, Date);
CREATE UNIQUE INDEX ux_tErsalDaryaft_Shomareh ON tErsalDaryaft (KelvandarID, Shomareh);

-- The goods lines of a document; Kholoos: weight or purity in grams; Res1f:
-- who registered the line.
CREATE TABLE tErsalDaryaftHa (
    ErsalDaryaftHaSN    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    ErsalDaryaftID      NUMERIC(19,4) NOT NULL REFERENCES tErsalDaryaft (ErsalDaryaftSN) ON DELETE CASCADE,
    KalaID              NUMERIC(19,4),
    Meghdar             NUMERIC(19,4),
    Kholoos             NUMERIC(19,4),
    R_RadifeSanadID     NUMERIC(19,4),
    H_RadifeSanadID     NUMERIC(19,4),
    Res1f               VARCHAR(100)
);
CREATE INDEX ix_tErsalDaryaftHa_ErsalDaryaft ON tErsalDaryaftHa (ErsalDaryaftID);

-- Notices against a line: IsDaryaft 0 a notice of sending, 1 of receipt.
CREATE TABLE tElameErsalDaryaft (
    ElameErsalDaryaftSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    ErsalDaryaftHaID    NUMERIC(19,4) NOT NULL REFERENCES tErsalDaryaftHa (ErsalDaryaftHaSN) ON DELETE CASCADE,
    IsDaryaft           SMALLINT NOT NULL DEFAULT 0,
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    Meghdar             NUMERIC(19,4)
);
CREATE INDEX ix_tElameErsalDaryaft_Line ON tElameErsalDaryaft (ErsalDaryaftHaID, IsDaryaft);

-- A stock count of goods held at a contractor. Res2f: 1 temporary, 4 final
-- (2, 3 reserved). Shomareh: one series over every contractor and unit.
CREATE TABLE tMojoodiePeymankar (
    MojoodiePeymankarSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    PeymankarID         NUMERIC(19,4) NOT NULL REFERENCES tPeymankar (PeymankarSN),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    Res2f               SMALLINT NOT NULL DEFAULT 1,
    Shomareh            INTEGER
);
CREATE INDEX ix_tMojoodiePeymankar_Peymankar ON tMojoodiePeymankar (PeymankarID, Date);
CREATE UNIQUE INDEX ux_tMojoodiePeymankar_Shomareh ON tMojoodiePeymankar (Shomareh);

CREATE TABLE tMojoodiePeymankarHa (
    MojoodiePeymankarHaSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    MojoodiePeymankarID NUMERIC(19,4) NOT NULL REFERENCES tMojoodiePeymankar (MojoodiePeymankarSN) ON DELETE CASCADE,
    KalaID              NUMERIC(19,4),
    Meghdar             NUMERIC(19,4)
);
CREATE INDEX ix_tMojoodiePeymankarHa_Mojoodi ON tMojoodiePeymankarHa (MojoodiePeymankarID);

-- The locks of the two number series, one row per base.
CREATE TABLE tErsalDaryaftNumberBase (
    Base                BIGINT NOT NULL PRIMARY KEY,
    Uses                BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE tMojoodiePeymankarNumberBase (
    Base                BIGINT NOT NULL PRIMARY KEY,
    Uses                BIGINT NOT NULL DEFAULT 0
);
