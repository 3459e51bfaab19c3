-- One of a kind. A goods is named once among the rows of a price list, of a
-- local list and of a production contract (whose rows share the table of the
-- price lists); a supplier number and a document party belong to one
-- supplier. A database that holds two such rows stops its upgrade here with
-- the engine's error, naming the index; the rows are put right by hand.
CREATE UNIQUE INDEX ux_tGharardadHa_Goods ON tGharardadHa (GharardadId, KalaID);
CREATE UNIQUE INDEX ux_tGharardadHaLocal_Goods ON tGharardadHaLocal (GharardadId, KalaID);
CREATE UNIQUE INDEX ux_tPeymankar_No ON tPeymankar (PeymankarNo);
CREATE UNIQUE INDEX ux_tPeymankar_TarafeSanad ON tPeymankar (TarafeSanadID);
