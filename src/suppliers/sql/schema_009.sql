-- Commercial contracts completed: the banks their accounts name, the terms
-- per goods group and the brands of a contract. A contract's group and brand
-- rows go with it.

CREATE TABLE tBank (
    BankID          NUMERIC(19,4) NOT NULL PRIMARY KEY,
    BankName        VARCHAR(100) NOT NULL,
    IUserid         INTEGER,
    IDate           VARCHAR(8) NOT NULL DEFAULT '',
    UUserid         INTEGER,
    UDate           VARCHAR(8) NOT NULL DEFAULT ''
);

ALTER TABLE tContract ADD CONSTRAINT fk_tContract_Bank FOREIGN KEY (BankID) REFERENCES tBank (BankID);

CREATE TABLE tContractHa (
    ContractHaID    NUMERIC(19,4) NOT NULL PRIMARY KEY,
    ContractID      NUMERIC(19,4) NOT NULL REFERENCES tContract (ContractID) ON DELETE CASCADE,
    GorooheKalaID   NUMERIC(19,4),
    EshPercent      NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (EshPercent BETWEEN 0 AND 100),
    KasriPercent    NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (KasriPercent BETWEEN 0 AND 100),
    DiscountPercent NUMERIC(19,4) NOT NULL DEFAULT 0 CHECK (DiscountPercent BETWEEN 0 AND 100),
    iUserid         INTEGER,
    iDate           VARCHAR(8) NOT NULL DEFAULT '',
    uUserid         INTEGER,
    uDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tContractHa_Contract ON tContractHa (ContractID);

CREATE TABLE tContractHaBrand (
    ContractHaBrandID NUMERIC(19,4) NOT NULL PRIMARY KEY,
    ContractID      NUMERIC(19,4) NOT NULL REFERENCES tContract (ContractID) ON DELETE CASCADE,
    BrandId         NUMERIC(19,4),
    iUserid         INTEGER,
    iDate           VARCHAR(8) NOT NULL DEFAULT '',
    uUserid         INTEGER,
    uDate           VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_tContractHaBrand_Contract ON tContractHaBrand (ContractID);
