-- The accounts of the store invoices' documents. AccountKind 1: purchases
-- of a goods group (RefID aGorooheKala); 2: tax and duties; 3: payable to
-- suppliers (RefID 0 for both); 4: a store's cost centre (RefID tKelvandar,
-- MarkazCode only).
CREATE TABLE tFactorSanadAccount (
    AccountKind     SMALLINT NOT NULL CHECK (AccountKind IN (1, 2, 3, 4)),
    RefID           NUMERIC(19,4) NOT NULL DEFAULT 0,
    Moin            VARCHAR(20),
    MarkazCode      VARCHAR(20),
    PRIMARY KEY (AccountKind, RefID)
);
