-- Requests in date and number order: the request report reads the requests
-- of a period in the order it shows them, so its first rows show without
-- sorting every row of the period first.
CREATE INDEX ix_tDarkhast_Date ON tDarkhast (Date, DarkhastNO);
