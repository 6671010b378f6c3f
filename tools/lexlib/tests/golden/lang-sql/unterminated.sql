SELECT "open identifier FROM t;
SELECT 1;
CREATE FUNCTION f() RETURNS int AS $$
  SELECT 1
/* unterminated comment
