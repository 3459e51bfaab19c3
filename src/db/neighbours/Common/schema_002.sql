-- Failed logins per typed user number (one this database knows or not), at
-- the database server's time, so that every workstation counts the same
-- failures. Too many of them in a short time refuse that user number for a
-- while; a successful login removes its rows. HostName: the workstation
-- user the failure came from.
CREATE TABLE uLoginFailure (
    LoginFailureSN  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    UserID          BIGINT NOT NULL,
    FailTime        VARCHAR(19) NOT NULL,
    HostName        VARCHAR(100) NOT NULL DEFAULT ''
);

CREATE INDEX ix_uLoginFailure_User ON uLoginFailure (UserID, FailTime);
