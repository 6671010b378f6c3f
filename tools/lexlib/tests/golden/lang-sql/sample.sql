-- Sample
CREATE TABLE IF NOT EXISTS point (
  id    INTEGER PRIMARY KEY,
  name  VARCHAR(40) DEFAULT 'it''s',
  x     NUMERIC(10, 2) CHECK (x >= 0.5e1)
);
/* multi
   line */
SELECT p.id, CASE WHEN p.x > 1 THEN "x" ELSE NULL END AS label
  FROM point p WHERE p.name LIKE :pattern AND p.id <> 0x1F AND p.y = $1 AND e = E'a\'b';
CREATE OR REPLACE FUNCTION inc(i integer) RETURNS integer AS $body$
BEGIN
  RETURN i + 1;
END;
$body$ LANGUAGE plpgsql;
CREATE PROCEDURE p() BEGIN
  IF x THEN SELECT 1; END IF;
  WHILE y DO SET y = y - 1; END WHILE;
END;
SELECT 'unterminated
