-- The payment documents of cheque requests take their two accounts from the
-- same map as the invoice documents: AccountKind 5, the suppliers' payables
-- a payment settles (debit), and 6, cheques payable (credit); RefID 0 for
-- both, Moin only. Their cost centre is the request's unit's (kind 4). The
-- rows come empty: the site's accountant names the accounts.

-- @postgres
ALTER TABLE tFactorSanadAccount DROP CONSTRAINT tfactorsanadaccount_accountkind_check;
ALTER TABLE tFactorSanadAccount ADD CONSTRAINT ck_tFactorSanadAccount_Kind CHECK (AccountKind IN (1, 2, 3, 4, 5, 6));
-- @sqlite
CREATE TABLE tFactorSanadAccount_new (
    AccountKind     SMALLINT NOT NULL CHECK (AccountKind IN (1, 2, 3, 4, 5, 6)),
    RefID           NUMERIC(19,4) NOT NULL DEFAULT 0,
    Moin            VARCHAR(20),
    MarkazCode      VARCHAR(20),
    PRIMARY KEY (AccountKind, RefID)
);
INSERT INTO tFactorSanadAccount_new (AccountKind, RefID, Moin, MarkazCode)
SELECT AccountKind, RefID, Moin, MarkazCode FROM tFactorSanadAccount;
DROP TABLE tFactorSanadAccount;
ALTER TABLE tFactorSanadAccount_new RENAME TO tFactorSanadAccount;
-- @all

INSERT INTO tFactorSanadAccount (AccountKind, RefID) VALUES (5, 0);
INSERT INTO tFactorSanadAccount (AccountKind, RefID) VALUES (6, 0);
