function Add(a, b: Integer): Integer;
begin
  Result := a + b;
end;
var i, x: Integer;
begin
  x := 0;
  for i := 1 to 1000000 do
    x := Add(x, i mod 3);
  WriteLn(x);
end.
