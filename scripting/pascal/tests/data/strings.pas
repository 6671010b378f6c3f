program Strings;
var s, t: string; i, n: Integer;
begin
  s := 'Hello, World';
  WriteLn(Length(s), ' ', Copy(s, 8, 5), ' ', Copy(s, 8), ' ', Pos('o', s), ' ', Pos('o', s, 6), ' ', Pos('xyz', s));
  t := s;
  t[1] := 'J';
  WriteLn(s, ' / ', t);
  Delete(t, 1, 7);
  Insert('New ', t, 1);
  WriteLn(t);
  WriteLn(Copy(s, 0, 3), '|', Copy(s, 11, 100), '|', Copy(s, 20, 1), '|');
  n := 0;
  for i := 1 to Length(s) do
    if s[i] in ['a'..'z'] then Inc(n);
  WriteLn(n);
  WriteLn(Concat('a', 'b', 'c'), ' ', StringOfChar('-', 5), ' ', Chr(65) + #66 + 'C', ' ', Ord('a'));
  s := '';
  for i := 1 to 5 do s := s + Chr(Ord('a') + i - 1);
  WriteLn(s);
  SetLength(s, 3);
  WriteLn(s, ' ', Length(s));
  WriteLn('It''s', ' ', 'tab'#9'end', ' ', 'Zażółć');
  WriteLn('abc' = 'abc', ' ', 'abc' = 'ABC', ' ', 'a' + 'b' = 'ab');
end.
