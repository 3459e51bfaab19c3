-- The production-planning database: the firm's factories.

CREATE TABLE pFactory (
    FactorySN       NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FactoryCode     VARCHAR(20) NOT NULL UNIQUE,
    Name            VARCHAR(100) NOT NULL,
    Identifier      NUMERIC(19,4) NOT NULL DEFAULT 0,
    Address         VARCHAR(250) NOT NULL DEFAULT '',
    Description     VARCHAR(500) NOT NULL DEFAULT ''
);
