-- The property-office mark of a goods: 1 when a request for it needs the
-- confirmation of the property office; 0 or NULL otherwise.
ALTER TABLE aKala ADD COLUMN St1 SMALLINT;
