-- Purchase permits registered from final purchase orders: one plan per
-- order (the plan a receipt names by aSanad.BarnamehID) and one row per
-- order line (named by aRadifeSanad.RadifeBarnamehID). On lines of orders
-- with goods sent to a contractor, KalaID1, VahedeSanjeshID1 and Tedad1 are
-- the goods to be received.
CREATE TABLE aBarnameh (
    BarnamehSN      NUMERIC(19,4) NOT NULL PRIMARY KEY,
    SefareshID      NUMERIC(19,4) NOT NULL,
    KelvandarID     NUMERIC(19,4),
    PeymankarID     NUMERIC(19,4),
    Date            VARCHAR(8) NOT NULL DEFAULT '',
    UserID          INTEGER
);
CREATE UNIQUE INDEX ux_aBarnameh_Sefaresh ON aBarnameh (SefareshID);

CREATE TABLE aRadifeBarnameh (
    RadifeBarnamehSN NUMERIC(19,4) NOT NULL PRIMARY KEY,
    BarnamehID      NUMERIC(19,4) NOT NULL REFERENCES aBarnameh (BarnamehSN) ON DELETE CASCADE,
    SefareshHaID    NUMERIC(19,4) NOT NULL,
    KalaID          NUMERIC(19,4),
    VahedeSanjeshID NUMERIC(19,4),
    Tedad           NUMERIC(19,4),
    KalaID1         NUMERIC(19,4),
    VahedeSanjeshID1 NUMERIC(19,4),
    Tedad1          NUMERIC(19,4)
);
CREATE INDEX ix_aRadifeBarnameh_Barnameh ON aRadifeBarnameh (BarnamehID);
CREATE INDEX ix_aRadifeBarnameh_SefareshHa ON aRadifeBarnameh (SefareshHaID);
