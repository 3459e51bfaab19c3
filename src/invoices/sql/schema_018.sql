-- The store invoices of a date range found without reading every invoice
-- (the receipts with their store invoices, read by the invoice's date).
CREATE INDEX ix_tFactor_NoeDate ON tFactor (NoeFactorID, Date);
