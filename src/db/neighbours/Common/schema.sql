-- The users database: users, applications, companies, system locations with
-- their connection descriptions, access items, groups and rights.

-- Applications that share this users database (this program is number 29).
CREATE TABLE uSystem (
    SystemSN        NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SystemNO        INTEGER NOT NULL UNIQUE,
    Sharh           VARCHAR(100) NOT NULL
);

CREATE TABLE uCompany (
    CompanySN       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    CompanyNO       INTEGER NOT NULL UNIQUE,
    Sharh           VARCHAR(150) NOT NULL
);

CREATE TABLE tUsers (
    UserID          INTEGER NOT NULL PRIMARY KEY,
    UserName        VARCHAR(100) NOT NULL,
    Personelid      INTEGER
);

-- A place where an application runs: its company, its site identifier (the
-- fraction of every key written there; 0 makes the place view-only) and the
-- databases it works on (uConnection).
CREATE TABLE uSystemLocation (
    SystemLocationSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SystemID        NUMERIC(19,4) NOT NULL REFERENCES uSystem (SystemSN),
    CompanyID       NUMERIC(19,4) NOT NULL REFERENCES uCompany (CompanySN),
    SystemLocationNO INTEGER NOT NULL,
    Sharh           VARCHAR(100) NOT NULL,
    Identifier      NUMERIC(19,4) NOT NULL DEFAULT 0,
    ServerIP        VARCHAR(100) NOT NULL DEFAULT '',
    UNIQUE (SystemID, SystemLocationNO)
);

-- How a location reaches one of its databases. ServerName empty: the server
-- of this users database; otherwise "sqlite:/folder" or "pg:host:port/db".
-- DatabaseName: the main database (SQLite file stem; on PostgreSQL empty
-- means the same database). Password is enciphered, never plain.
CREATE TABLE uConnection (
    ConnectionSN    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SystemLocationID NUMERIC(19,4) NOT NULL REFERENCES uSystemLocation (SystemLocationSN),
    ConnectionName  VARCHAR(50) NOT NULL,
    Sharh           VARCHAR(200) NOT NULL,
    ServerName      VARCHAR(200) NOT NULL DEFAULT '',
    DatabaseName    VARCHAR(100) NOT NULL DEFAULT '',
    UserName        VARCHAR(100) NOT NULL DEFAULT '',
    Password        VARCHAR(200) NOT NULL DEFAULT '',
    ConnectionTimeout INTEGER NOT NULL DEFAULT 60,
    CommandTimeout  INTEGER NOT NULL DEFAULT 300,
    Flag            SMALLINT NOT NULL DEFAULT 0,
    IniFileName     VARCHAR(100) NOT NULL DEFAULT '',
    UNIQUE (SystemLocationID, ConnectionName)
);

-- Access items: a menu control, a table or a special item name. Type is
-- 'Mnu', 'Tbl' or 'Spc'. The Default... columns are offered when the item is
-- given to a group.
CREATE TABLE uAccess (
    AccessSN        NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SystemID        NUMERIC(19,4) NOT NULL REFERENCES uSystem (SystemSN),
    AccessNO        INTEGER NOT NULL,
    Name            VARCHAR(70) NOT NULL,
    Sharh           VARCHAR(200) NOT NULL DEFAULT '',
    Type            VARCHAR(10) NOT NULL DEFAULT '',
    DefaultEnable   SMALLINT NOT NULL DEFAULT 0,
    DefaultIns      SMALLINT NOT NULL DEFAULT 0,
    DefaultUpd      SMALLINT NOT NULL DEFAULT 0,
    DefaultDel      SMALLINT NOT NULL DEFAULT 0,
    DefaultValue    VARCHAR(1000) NOT NULL DEFAULT '',
    UNIQUE (SystemID, Name)
);

CREATE TABLE uUserGroup (
    UserGroupSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SystemID        NUMERIC(19,4) NOT NULL REFERENCES uSystem (SystemSN),
    UserGroupNO     INTEGER NOT NULL,
    Sharh           VARCHAR(100) NOT NULL,
    UNIQUE (SystemID, UserGroupNO)
);

-- The groups offered at a location.
CREATE TABLE uSystemLocationGroup (
    SystemLocationGroupSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SystemLocationID NUMERIC(19,4) NOT NULL REFERENCES uSystemLocation (SystemLocationSN),
    UserGroupID     NUMERIC(19,4) NOT NULL REFERENCES uUserGroup (UserGroupSN),
    UNIQUE (SystemLocationID, UserGroupID)
);

-- A user's membership of a group at a location. A user may work at a
-- location exactly when he is a member of some group there.
CREATE TABLE uGroupUser (
    GroupUserSN     NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SystemLocationID NUMERIC(19,4) NOT NULL REFERENCES uSystemLocation (SystemLocationSN),
    UserGroupID     NUMERIC(19,4) NOT NULL REFERENCES uUserGroup (UserGroupSN),
    UserID          INTEGER NOT NULL REFERENCES tUsers (UserID),
    UNIQUE (SystemLocationID, UserGroupID, UserID)
);

-- Rights of a group on an access item: the four flags are 0 or 1.
CREATE TABLE uGroupAccess (
    GroupAccessSN   NUMERIC(19,4) NOT NULL PRIMARY KEY,
    UserGroupID     NUMERIC(19,4) NOT NULL REFERENCES uUserGroup (UserGroupSN),
    AccessID        NUMERIC(19,4) NOT NULL REFERENCES uAccess (AccessSN),
    Enable          SMALLINT NOT NULL DEFAULT 0,
    Ins             SMALLINT NOT NULL DEFAULT 0,
    Upd             SMALLINT NOT NULL DEFAULT 0,
    Del             SMALLINT NOT NULL DEFAULT 0,
    Value           VARCHAR(1000) NOT NULL DEFAULT '',
    UNIQUE (UserGroupID, AccessID)
);

-- Rights given to one user at one location on top of his groups' rights.
CREATE TABLE uUserAccess (
    UserAccessSN    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SystemLocationID NUMERIC(19,4) NOT NULL REFERENCES uSystemLocation (SystemLocationSN),
    UserID          INTEGER NOT NULL REFERENCES tUsers (UserID),
    AccessID        NUMERIC(19,4) NOT NULL REFERENCES uAccess (AccessSN),
    Enable          SMALLINT NOT NULL DEFAULT 0,
    Ins             SMALLINT NOT NULL DEFAULT 0,
    Upd             SMALLINT NOT NULL DEFAULT 0,
    Del             SMALLINT NOT NULL DEFAULT 0,
    Value           VARCHAR(1000) NOT NULL DEFAULT '',
    UNIQUE (SystemLocationID, UserID, AccessID)
);

CREATE INDEX ix_uGroupUser_User ON uGroupUser (UserID, SystemLocationID);
CREATE INDEX ix_uGroupAccess_Access ON uGroupAccess (AccessID);
