var i, n: Integer;
begin
  n := 0;
  for i := 0 to ActiveEditor.Lines.Count - 1 do
    n := n + Length(ActiveEditor.Lines[i]);
  WriteLn(n);
end.
