-- The payment requests the store hands to the payment system when a
-- cash-paid store invoice is made final: one per sending, at most one live
-- (not cancelled) per invoice. Going back to temporary or voiding the
-- invoice cancels it.
CREATE TABLE FundPayRequest (
    FactorSN        NUMERIC(19,4) NOT NULL,
    RequestNo       INTEGER NOT NULL,
    FundID          NUMERIC(19,4) NOT NULL REFERENCES Fund (FundID),
    Amount          NUMERIC(19,4) NOT NULL,
    RequestDate     VARCHAR(8) NOT NULL,
    UserID          INTEGER NOT NULL,
    Canceled        SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (FactorSN, RequestNo)
);
CREATE UNIQUE INDEX ux_FundPayRequest_Live ON FundPayRequest (FactorSN) WHERE Canceled = 0;
