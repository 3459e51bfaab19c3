-- The cost-centre allocation of unit petty-cash invoice lines (families 2
-- and 3): one row per line, CostCenterID a cost centre of vw_Cost, qnty the
-- quantity charged to it.
CREATE TABLE tReceiver (
    ReceiverID          NUMERIC(19,4) NOT NULL PRIMARY KEY,
    FactorHaID          NUMERIC(19,4) NOT NULL REFERENCES tFactorHa (FactorHaSN) ON DELETE CASCADE,
    CostCenterID        NUMERIC(19,4),
    qnty                NUMERIC(19,4)
);
CREATE UNIQUE INDEX ux_tReceiver_FactorHa ON tReceiver (FactorHaID);
