-- A written authorisation sends its store invoice back to temporary once:
-- the back-to-temporary command records on it who used it and the day.
ALTER TABLE tFactorChanges ADD COLUMN UsedUserid INTEGER;
ALTER TABLE tFactorChanges ADD COLUMN UsedDate VARCHAR(8);

-- A store invoice line keeps its amount (quantity x unit price, rounded once
-- by the program) in GheymateVahed; the totals, the accounting document and
-- the payment request are summed from it. Lines priced before keep theirs
-- from their stored quantity and unit price.
UPDATE tFactorHa SET GheymateVahed = ROUND(Tedad * Fee, 4)
WHERE Fee IS NOT NULL AND Tedad IS NOT NULL
  AND FactorID IN (SELECT FactorSN FROM tFactor WHERE NoeFactorID IN (1.842, 2.842));
