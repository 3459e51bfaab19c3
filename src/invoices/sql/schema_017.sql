-- The invoice lines of a goods, found without reading every line of the unit's
-- year (the invoice print's lowest, highest and mean price of each goods).
CREATE INDEX ix_tFactorHa_Kala ON tFactorHa (KalaID);
