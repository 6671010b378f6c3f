var L: TStringList; F: TFont; i, x: Integer;
begin
  L := TStringList.Create;
  L.Add('a');
  F := TFont.Create;
  x := 0;
  for i := 1 to 100000 do
    x := x + L.Count + F.Size;
  WriteLn(x);
  L.Free;
  F.Free;
end.
