-- The invoice of a receipt found through an index that serves the join from
-- the receipts (the unique one holds only the invoices not void).
CREATE INDEX ix_tFactor_SanadAll ON tFactor (SanadId);
