-- The stores' point-of-sale database, as far as procurement reads it: the
-- products (a product's key is the goods key of the warehouse database) with
-- their taxable flag, the stores by their site identifier, and the stock of
-- each product in each store.

CREATE TABLE Product (
    ProductId       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    ProductName     VARCHAR(150) NOT NULL DEFAULT '',
    IsTaxable       SMALLINT NOT NULL DEFAULT 0 CHECK (IsTaxable IN (0, 1))
);

CREATE TABLE Store (
    Identifier      NUMERIC(19,4) NOT NULL PRIMARY KEY,
    sName           VARCHAR(100) NOT NULL
);

CREATE TABLE StoreStock (
    Identifier      NUMERIC(19,4) NOT NULL REFERENCES Store (Identifier),
    ProductId       NUMERIC(19,4) NOT NULL REFERENCES Product (ProductId),
    Mojoodi         NUMERIC(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (Identifier, ProductId)
);
