-- The activity log. DateTime is the database server's time when the row was
-- written, as text 'yyyy-MM-dd HH:mm:ss' (Gregorian), so it sorts as text.
CREATE TABLE Logs (
    LogSN           NUMERIC(19,4) NOT NULL PRIMARY KEY,
    UserID          INTEGER,
    UserName        VARCHAR(100),
    HostName        VARCHAR(100),
    ComputerName    VARCHAR(100),
    DateTime        VARCHAR(19) NOT NULL,
    TableName       VARCHAR(100) NOT NULL,
    PrimaryKey      VARCHAR(50),
    Status          SMALLINT NOT NULL,
    Field1Name      VARCHAR(100),
    Field1Value     VARCHAR(1000),
    Field2Name      VARCHAR(100),
    Field2Value     VARCHAR(1000),
    CompanyAppID    INTEGER,
    CompanyID       INTEGER,
    Identifier      NUMERIC(19,4)
);

CREATE INDEX ix_Logs_DateTime ON Logs (DateTime);
