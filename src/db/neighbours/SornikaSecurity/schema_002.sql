-- A password the user did not choose himself (the one-time password a new
-- site's first administrator is given): he sets his own at his next login,
-- which goes no further until he has.
ALTER TABLE UserPasswords ADD COLUMN MustChange SMALLINT NOT NULL DEFAULT 0 CHECK (MustChange IN (0, 1));
