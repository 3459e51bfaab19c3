-- Site settings the subsystems read and never write: one row per key.
CREATE TABLE Preferences (
    PreferenceKey   VARCHAR(50) NOT NULL PRIMARY KEY,
    PrefVarCharValue VARCHAR(500),
    PrefInt1Value   INTEGER,
    PrefInt2Value   INTEGER
);
