program Open;
{ outer comment (* with an inner one *) and more }
(* block { with braces } inside *)
const S = 'no closing quote
begin
  WriteLn('ok');
{ unterminated comment
end.
