-- The contact data of a document party, written from its supplier's record
-- by the procurement system (__aTarafeSanad_Update_ForPeymankar).
ALTER TABLE aTarafeSanad ADD COLUMN AddressDaftar VARCHAR(250);
ALTER TABLE aTarafeSanad ADD COLUMN AddressKarkhaneh VARCHAR(250);
ALTER TABLE aTarafeSanad ADD COLUMN Masool VARCHAR(101);
ALTER TABLE aTarafeSanad ADD COLUMN Telephone VARCHAR(50);
ALTER TABLE aTarafeSanad ADD COLUMN Fax VARCHAR(50);
ALTER TABLE aTarafeSanad ADD COLUMN Mobile VARCHAR(50);
