-- The site a warehouse belongs to (the site identifier of its procurement
-- unit): a store invoice takes only receipts of its own site's warehouses.
ALTER TABLE aAnbar ADD COLUMN Identifier NUMERIC(19,4) NOT NULL DEFAULT 0;
