-- Purchase orders: every order of every kind is one header in tSefaresh with
-- its lines in tSefareshHa.
--
-- NoeSefaresh: 0 plain purchase order, 1 staged master order, 2 staged order
-- with goods sent to and received from the contractor. Res2f: status, 1
-- temporary (default), 2 confirmed, 3 reserved, 4 final, 5 reserved, 6
-- cancelled. VaziateTaeed: management decision, 1 reject, 2 negotiate, 3
-- buy; NULL until decided. Res1f: procurement sub-unit code (NULL for both,
-- 'ZURURAZUDURIROZA' or 'REVOVOZIVIROZ'); Res3f: who registered the order
-- ("<user>_<name>"); Res5f: registration date. Res4f is not used.
CREATE TABLE tSefaresh (
    SefareshSN          NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SefareshNO          VARCHAR(50),
    KelvandarID         NUMERIC(19,4),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    PeymankarID         NUMERIC(19,4),
    MamooreKharidName   VARCHAR(100),
    GheymateBaravordi   NUMERIC(19,4),
    TaeedShavad         SMALLINT NOT NULL DEFAULT 0,
    VaziateTaeed        SMALLINT,
    MarjaSefareshID     NUMERIC(19,4) REFERENCES tSefaresh (SefareshSN),
    MarahelSefareshID   NUMERIC(19,4),
    NoeSefaresh         SMALLINT NOT NULL DEFAULT 0,
    Res1f               VARCHAR(100),
    Res2f               SMALLINT NOT NULL DEFAULT 1,
    Res3f               VARCHAR(100),
    Res4f               VARCHAR(100),
    Res5f               VARCHAR(8) NOT NULL DEFAULT '',
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tSefaresh_Kelvandar ON tSefaresh (KelvandarID, NoeSefaresh, Date);

-- Lines of an order. DarkhastHaID: the request row the line orders (declared,
-- so that a request row with orders is never deleted). KalaName: the goods
-- name the line-insertion procedures write. Res1f: remarks; Res3f: who
-- registered the line; Res5f: its registration date. KalaID1,
-- VahedeSanjeshID1, Tedad1, LossFactor and SndRcvFactor: on orders of kind 2
-- only, the goods received from the contractor and the factors between the
-- goods sent and received.
CREATE TABLE tSefareshHa (
    SefareshHaSN        NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SefareshID          NUMERIC(19,4) NOT NULL REFERENCES tSefaresh (SefareshSN) ON DELETE CASCADE,
    DarkhastHaID        NUMERIC(19,4) REFERENCES tDarkhastHa (DarkhastHaSN),
    KalaID              NUMERIC(19,4),
    KalaName            VARCHAR(200),
    VahedeSanjeshID     NUMERIC(19,4),
    Tedad               NUMERIC(19,4),
    NoeAmaliatID        NUMERIC(19,4),
    Gheymat             NUMERIC(19,4),
    Vazn                NUMERIC(19,4),
    Taghrib             NUMERIC(19,4),
    Res1f               VARCHAR(500),
    Res3f               VARCHAR(100),
    Res5f               VARCHAR(8) NOT NULL DEFAULT '',
    KalaID1             NUMERIC(19,4),
    VahedeSanjeshID1    NUMERIC(19,4),
    Tedad1              NUMERIC(19,4),
    LossFactor          NUMERIC(19,4),
    SndRcvFactor        NUMERIC(19,4),
    IUserid             INTEGER,
    IDate               VARCHAR(8) NOT NULL DEFAULT '',
    UUserid             INTEGER,
    UDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tSefareshHa_Sefaresh ON tSefareshHa (SefareshID);
CREATE INDEX ix_tSefareshHa_DarkhastHa ON tSefareshHa (DarkhastHaID);
