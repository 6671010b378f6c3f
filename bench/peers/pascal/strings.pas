var i, n: Integer; s, src: string;
begin
  src := 'the quick brown fox jumps over the lazy dog';
  s := '';
  n := 0;
  for i := 1 to 100000 do
  begin
    s := s + Copy(src, i mod 40 + 1, 3);
    if Pos('fox', Copy(s, Length(s) - 20, 21)) > 0 then
      n := n + 1;
  end;
  WriteLn(Length(s), ' ', n);
end.
