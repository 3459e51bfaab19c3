-- Every save of a unit's comparison flag for a supplier
-- (tKelvandarXPeymankar.res3f): who saved it, when ("HH:MM:SS - yyyy/mm/dd"
-- by the server's clock) and the flag saved (disable 1: the supplier's
-- invoices are not compared with the warehouse receipts in that unit).
CREATE TABLE T_PeymankarHistory (
    HistorySn             NUMERIC(19,4) NOT NULL PRIMARY KEY,
    KelvandarXPeymankarID NUMERIC(19,4) NOT NULL REFERENCES tKelvandarXPeymankar (KelvandarXPeymankarSN) ON DELETE CASCADE,
    PeymankarID           NUMERIC(19,4),
    userid                INTEGER,
    date                  VARCHAR(30) NOT NULL DEFAULT '',
    disable               SMALLINT NOT NULL DEFAULT 0 CHECK (disable IN (0, 1))
);
CREATE INDEX ix_T_PeymankarHistory_Link ON T_PeymankarHistory (KelvandarXPeymankarID);
