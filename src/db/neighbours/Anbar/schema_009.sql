-- The rial value of one unit of a document row, as the warehouse priced it:
-- a returned or short document set against a cheque request is worth its
-- rows in force, quantity times this value.
ALTER TABLE aRadifeSanad ADD COLUMN FeeRiali NUMERIC(19,4);
