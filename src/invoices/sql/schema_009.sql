-- The warehouse transaction kinds the purchase receipts report offers.
CREATE TABLE lstTarakonesh_Kelvandar (
    TarakoneshID    INTEGER NOT NULL PRIMARY KEY,
    Dsc             VARCHAR(100) NOT NULL
);
