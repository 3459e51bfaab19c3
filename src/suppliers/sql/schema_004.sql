-- The goods and goods groups a request kind allows are read by kind on every
-- move of the drafting screen's rows.
CREATE INDEX ix_tTKhadamatXKala_Kind ON tTKhadamatXKala (TKhadamatID, GorooheKalaID);
