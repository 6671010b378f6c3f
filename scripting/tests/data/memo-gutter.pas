{ Run on the editor picture: a band of its own at the gutter's left edge, an image with a
  hint on line 5, line numbers drawn only at every tenth line and the current one, and a
  user range over lines 8 to 11 folded. }
var
  g: TGutter;
  b: TGutterBand;
  o: TGutterObject;
  u: TUserRange;
  i: Integer;
begin
  ActiveEditor.Text := 'procedure Policz(const dane: array of Integer);' + #13#10 +
    'var' + #13#10 +
    '  i, suma: Integer;' + #13#10 +
    'begin' + #13#10 +
    '  suma := 0;  { zażółć gęślą jaźń }' + #13#10 +
    '  for i := 0 to High(dane) do' + #13#10 +
    '    suma := suma + dane[i];' + #13#10 +
    '  if suma > 100 then' + #13#10 +
    '  begin' + #13#10 +
    '    WriteLn(''Dużo: '', suma);' + #13#10 +
    '  end;' + #13#10 +
    '  WriteLn(''Koniec'');' + #13#10 +
    'end;' + #13#10;
  g := ActiveEditor.Gutter;
  b := TGutterBand.Create(g.Bands);
  b.Width := 14;
  b.Color := $00C0E0FF;
  b.RightBound := $00406080;
  { The gutter keeps its width: room for the new band is made here. }
  g.Width := g.Width + b.Width;
  o := g.Objects.Add;
  o.Line := 4;
  i := 0;
  while g.Bands[i] <> b do
    i := i + 1;
  o.Band := i;
  o.ImageIndex := 7;
  o.Hint := 'Suma zaczyna się od zera';
  ActiveEditor.LineNumbers.NumberingStyle := 1;
  u := ActiveEditor.UserRanges.Add;
  u.SetBounds(ActiveEditor.CaretPosToStrPos(Point(2, 7)), ActiveEditor.CaretPosToStrPos(Point(6, 10)));
  u.Collapsable := True;
  ActiveEditor.CaretPos := Point(2, 7);
  ActiveEditor.ExecCommand(520, nil);
  WriteLn('Band=', i, ' Objects[0].Line=', g.Objects[0].Line, ' Hint=', o.Hint,
    ' NumberingStyle=', ActiveEditor.LineNumbers.NumberingStyle);
end.
