-- The supplier lists in name order: a list searched as the user types reads
-- its first matching rows in order without sorting every supplier.
CREATE INDEX ix_tPeymankar_Sharh ON tPeymankar (Sharh);
