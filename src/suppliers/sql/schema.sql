-- Procurement units. The login selects the unit whose Identifier equals the
-- site identifier of the chosen system location; an identifier names one
-- unit only.
CREATE TABLE tKelvandar (
    KelvandarSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KelvandarNO     INTEGER NOT NULL,
    Sharh           VARCHAR(100) NOT NULL,
    Identifier      NUMERIC(19,4) NOT NULL UNIQUE,
    -- Res1f: a store unit's own database server. Res2f: the unit's department
    -- (tDeparteman.DepID).
    Res1f           VARCHAR(100),
    Res2f           NUMERIC(19,4),
    Res3f           VARCHAR(100),
    Res4f           VARCHAR(100),
    Res5f           VARCHAR(100),
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);
