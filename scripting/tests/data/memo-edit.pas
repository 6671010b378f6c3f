{ Run on the editor picture: a short text, its first word upper-cased, bookmark 2 on the
  fourth line and a column block over the middle of lines 2 to 5. }
var first: Integer;
begin
  ActiveEditor.Text := 'procedure Zamień(var a, b: Integer);' + #13#10 +
    'var t: Integer;' + #13#10 +
    'begin' + #13#10 +
    '  t := a;  { zażółć }' + #13#10 +
    '  a := b;  { gęślą }' + #13#10 +
    '  b := t;  { jaźń }' + #13#10 +
    'end;' + #13#10;
  first := ActiveEditor.CaretPosToStrPos(Point(0, 0));
  if not ActiveEditor.ChangeCase(first, Length('procedure'), 1) then
    WriteLn('ChangeCase changed nothing');
  ActiveEditor.Bookmarks[2] := ActiveEditor.CaretPosToStrPos(Point(2, 3));
  ActiveEditor.CaretPos := Point(9, 5);
  ActiveEditor.SelRect := Rect(2, 1, 9, 5);
  WriteLn('SelectMode=', ActiveEditor.SelectMode, ' Bookmarks[2]=', ActiveEditor.Bookmarks[2]);
end.
