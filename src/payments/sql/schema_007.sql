-- Supplier balances: what the firm owed a supplier on a date ("مانده بدهي
-- به تامين كننده"), as the supplier statement opens from. BalanceStatus:
-- 1 temporary, 2 final; a final row never changes again. The balance holds
-- on the morning of its date: documents of that day come after it. Audit
-- columns: the user number and the Jalali date of the insert (i...) and of
-- the last update (u...).

CREATE TABLE tSupplierBalance (
    BalanceId       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SupplierId      NUMERIC(19,4) NOT NULL REFERENCES tPeymankar (PeymankarSN),
    BalanceDate     VARCHAR(8) NOT NULL DEFAULT '',
    BalanceAmount   NUMERIC(19,4) NOT NULL DEFAULT 0,
    BalanceStatus   SMALLINT NOT NULL DEFAULT 1 CHECK (BalanceStatus IN (1, 2)),
    iUserid         INTEGER,
    iDate           VARCHAR(8),
    uUserid         INTEGER,
    uDate           VARCHAR(8)
);
CREATE INDEX ix_tSupplierBalance_Supplier ON tSupplierBalance (SupplierId, BalanceDate);
CREATE INDEX ix_tSupplierBalance_Date ON tSupplierBalance (BalanceDate);
