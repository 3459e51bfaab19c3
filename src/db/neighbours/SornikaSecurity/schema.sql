-- The firm's security database: the users the login checks, their stored
-- password hashes and the parameters of printed reports.

CREATE TABLE Users (
    UserId          INTEGER NOT NULL PRIMARY KEY,
    UserName        VARCHAR(100) NOT NULL,
    PersonelID      INTEGER,
    Semat           VARCHAR(100) NOT NULL DEFAULT '',
    IsActive        SMALLINT NOT NULL DEFAULT 1
);

-- Kept apart from Users so that nothing reading the users ever sees a hash.
-- PasswordHash: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (db/PasswordHash).
CREATE TABLE UserPasswords (
    UserId          INTEGER NOT NULL PRIMARY KEY REFERENCES Users (UserId),
    PasswordHash    VARCHAR(200) NOT NULL,
    ChangeDate      VARCHAR(8) NOT NULL
);

-- Reports whose title, signature block, copies and quality-document number
-- are kept here, per application.
CREATE TABLE AppRep (
    AppRepID        INTEGER NOT NULL PRIMARY KEY,
    ApplicationID   INTEGER NOT NULL,
    ReportName      VARCHAR(100) NOT NULL,
    UNIQUE (ApplicationID, ReportName)
);

-- The report's texts per company, in force from ExecDate (Jalali yyyymmdd);
-- the newest row in force wins.
CREATE TABLE RepPar (
    RepParID        INTEGER NOT NULL PRIMARY KEY,
    AppRepID        INTEGER NOT NULL REFERENCES AppRep (AppRepID),
    CompanyID       INTEGER NOT NULL,
    ExecDate        VARCHAR(8) NOT NULL,
    Title           VARCHAR(200) NOT NULL DEFAULT '',
    Sign            VARCHAR(500) NOT NULL DEFAULT '',
    Copies          VARCHAR(500) NOT NULL DEFAULT '',
    ISONo           VARCHAR(50) NOT NULL DEFAULT ''
);

CREATE INDEX ix_RepPar_Report ON RepPar (AppRepID, CompanyID, ExecDate);
