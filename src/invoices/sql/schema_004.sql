-- Notes of corrections to an invoice's number, amount and date, and the
-- written authorisations to send a final store invoice back to temporary.

CREATE TABLE tFactorHaEdited (
    FactorHaEditedSn    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FactorId            NUMERIC(19,4) NOT NULL REFERENCES tFactor (FactorSN) ON DELETE CASCADE,
    FactorNo            VARCHAR(50),
    Price               NUMERIC(19,4),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    Dsc                 VARCHAR(500),
    Status              SMALLINT NOT NULL DEFAULT 1
);
CREATE INDEX ix_tFactorHaEdited_Factor ON tFactorHaEdited (FactorId);

-- Status: 1 temporary, 2 final. A final authorisation no longer changes.
CREATE TABLE tFactorChanges (
    FactorChangeId      NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KelvandarId         NUMERIC(19,4) NOT NULL REFERENCES tKelvandar (KelvandarSN),
    PeymankarId         NUMERIC(19,4) NOT NULL REFERENCES tPeymankar (PeymankarSN),
    FactorId            NUMERIC(19,4) NOT NULL REFERENCES tFactor (FactorSN),
    Date                VARCHAR(8) NOT NULL DEFAULT '',
    Status              SMALLINT NOT NULL DEFAULT 1 CHECK (Status IN (1, 2)),
    iUserid             INTEGER,
    iDate               VARCHAR(8) NOT NULL DEFAULT '',
    uUserid             INTEGER,
    uDate               VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tFactorChanges_Factor ON tFactorChanges (FactorId, Status);
