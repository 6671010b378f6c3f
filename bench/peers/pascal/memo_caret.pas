var i: Integer;
begin
  for i := 1 to 100000 do
    ActiveEditor.CaretStrPos := i mod 1000;
  WriteLn(ActiveEditor.CaretStrPos);
end.
