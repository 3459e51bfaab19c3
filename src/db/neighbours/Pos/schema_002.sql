-- The stores' brands, the brand of a product, and each store's daily sales
-- and their purchase cost per supplier (the supplier by his party in the
-- warehouse database).

CREATE TABLE Brand (
    BrandId         NUMERIC(19,4) NOT NULL PRIMARY KEY,
    BrandName       VARCHAR(100) NOT NULL
);

ALTER TABLE Product ADD COLUMN BrandId NUMERIC(19,4);

CREATE TABLE SupplierDailySale (
    Identifier      NUMERIC(19,4) NOT NULL REFERENCES Store (Identifier),
    SaleDate        VARCHAR(8) NOT NULL,
    TarafeSanadId   NUMERIC(19,4) NOT NULL,
    NetPrice        NUMERIC(19,4) NOT NULL DEFAULT 0,
    BuyPrice        NUMERIC(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (Identifier, SaleDate, TarafeSanadId)
);
CREATE INDEX ix_SupplierDailySale_Party ON SupplierDailySale (TarafeSanadId, SaleDate);
