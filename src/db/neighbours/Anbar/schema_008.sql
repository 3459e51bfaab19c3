-- The weighed grams of a row of goods sent to or received from a
-- contractor; NULL when the goods were not weighed.
ALTER TABLE aRadifeSanad ADD COLUMN Vazn NUMERIC(19,4);
