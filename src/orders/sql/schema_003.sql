-- What the order lines order of a request row, kept on the row (SumSefaresh)
-- by the lines' own writes: a report over years of requests reads it beside
-- the row instead of summing the row's order lines once per row. Every
-- insert, delete (an order's delete takes its lines with it), change of
-- quantity and move of a line to another request row follows it.

ALTER TABLE tDarkhastHa ADD COLUMN SumSefaresh NUMERIC(19,4) NOT NULL DEFAULT 0;

UPDATE tDarkhastHa SET SumSefaresh = (SELECT SUM(l.Tedad) FROM tSefareshHa l WHERE l.DarkhastHaID = tDarkhastHa.DarkhastHaSN)
WHERE DarkhastHaSN IN (SELECT l.DarkhastHaID FROM tSefareshHa l WHERE l.Tedad IS NOT NULL);

-- @postgres
-- Moved by what the line brought and brings: the update waits on the row
-- lock of a writer of the same request row and then adds to what it left,
-- where a sum read again would not see that writer's lines.
CREATE FUNCTION trg_tSefareshHa_SumSefaresh() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' AND OLD.DarkhastHaID IS NOT NULL AND OLD.Tedad IS NOT NULL THEN
        UPDATE tDarkhastHa SET SumSefaresh = SumSefaresh - OLD.Tedad WHERE DarkhastHaSN = OLD.DarkhastHaID;
    END IF;
    IF TG_OP <> 'DELETE' AND NEW.DarkhastHaID IS NOT NULL AND NEW.Tedad IS NOT NULL THEN
        UPDATE tDarkhastHa SET SumSefaresh = SumSefaresh + NEW.Tedad WHERE DarkhastHaSN = NEW.DarkhastHaID;
    END IF;
    RETURN NULL;
END
$$;

CREATE TRIGGER tr_tSefareshHa_SumSefaresh AFTER INSERT OR DELETE OR UPDATE OF DarkhastHaID, Tedad ON tSefareshHa
FOR EACH ROW EXECUTE FUNCTION trg_tSefareshHa_SumSefaresh();

-- @sqlite
-- One writer at a time: the row's lines are summed again.
CREATE TRIGGER tr_tSefareshHa_SumSefaresh_Insert AFTER INSERT ON tSefareshHa
WHEN NEW.DarkhastHaID IS NOT NULL
BEGIN
    UPDATE tDarkhastHa SET SumSefaresh = COALESCE((SELECT SUM(l.Tedad) FROM tSefareshHa l
        WHERE l.DarkhastHaID = NEW.DarkhastHaID), 0) WHERE DarkhastHaSN = NEW.DarkhastHaID;
END;

CREATE TRIGGER tr_tSefareshHa_SumSefaresh_Delete AFTER DELETE ON tSefareshHa
WHEN OLD.DarkhastHaID IS NOT NULL
BEGIN
    UPDATE tDarkhastHa SET SumSefaresh = COALESCE((SELECT SUM(l.Tedad) FROM tSefareshHa l
        WHERE l.DarkhastHaID = OLD.DarkhastHaID), 0) WHERE DarkhastHaSN = OLD.DarkhastHaID;
END;

CREATE TRIGGER tr_tSefareshHa_SumSefaresh_Update AFTER UPDATE OF DarkhastHaID, Tedad ON tSefareshHa
BEGIN
    UPDATE tDarkhastHa SET SumSefaresh = COALESCE((SELECT SUM(l.Tedad) FROM tSefareshHa l
        WHERE l.DarkhastHaID = tDarkhastHa.DarkhastHaSN), 0)
    WHERE DarkhastHaSN IN (OLD.DarkhastHaID, NEW.DarkhastHaID);
END;
-- @all
