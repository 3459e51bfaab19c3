-- The receipt rows of a waybill row, found without reading every row (the
-- purchase reports that follow a request row to its receipts).
CREATE INDEX ix_aRadifeSanad_RadifeBarnameh ON aRadifeSanad (RadifeBarnamehID);
