-- A line ties itself to a receipt row once: a second link to the same row
-- would count the row twice.
CREATE UNIQUE INDEX ux_tFactorHaXSanad_Radif ON tFactorHaXSanad (FactorHaID, RadifeSanadID);
