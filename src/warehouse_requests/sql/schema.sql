-- Goods allowed per request kind: a request from the warehouse may name only
-- the goods allowed here for its kind (purchase requests keep
-- tTKhadamatXKala). A kind and a goods form one allowance.
CREATE TABLE tDarkhastXKala_ (
    DarkhastKalaSN  NUMERIC(19,4) NOT NULL PRIMARY KEY,
    TKhadamatID     NUMERIC(19,4) NOT NULL REFERENCES tTKhadamat (TKhadamatSN),
    KalaID          NUMERIC(19,4) NOT NULL,
    IUserID         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    IHost           VARCHAR(100),
    UUserID         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT '',
    UHost           VARCHAR(100)
);
CREATE UNIQUE INDEX ux_tDarkhastXKala_Kind_Kala ON tDarkhastXKala_ (TKhadamatID, KalaID);
CREATE INDEX ix_tDarkhastXKala_Kala ON tDarkhastXKala_ (KalaID);
