-- The goods lists in name order: a list searched as the user types reads its
-- first matching rows in order without sorting every goods.
CREATE INDEX ix_aKala_Dsc ON aKala (Dsc);
