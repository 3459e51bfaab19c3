-- Filters a user saved for one data view.
CREATE TABLE tFilterName (
    FilterNameSN    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    Name            VARCHAR(100) NOT NULL,
    UserID          INTEGER NOT NULL,
    DataViewID      VARCHAR(100) NOT NULL,
    FilterClip      VARCHAR(8000) NOT NULL DEFAULT ''
);

CREATE INDEX ix_tFilterName_User ON tFilterName (UserID, DataViewID);
