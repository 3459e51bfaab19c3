-- A warehouse request's documents, found without reading every document (the
-- report of requests from the warehouse tells whether each was delivered).
CREATE INDEX ix_aSanad_Darkhast ON aSanad (DarkhastID);
