-- The production plan: the quantity of each goods that a factory is to make
-- in a month of a Jalali year (PPYear four digits, Mah 1 to 12).
CREATE TABLE pPlanKala (
    PPYear          INTEGER NOT NULL,
    Mah             INTEGER NOT NULL CHECK (Mah BETWEEN 1 AND 12),
    FactoryID       NUMERIC(19,4) NOT NULL REFERENCES pFactory (FactorySN),
    KalaSN          NUMERIC(19,4) NOT NULL,
    Niaz            NUMERIC(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (PPYear, Mah, FactoryID, KalaSN)
);
CREATE INDEX ix_pPlanKala_Kala ON pPlanKala (KalaSN, PPYear, Mah);
