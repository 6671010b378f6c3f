{ Run on the editor picture: long lines wrapped at the window's edge, the text at one and a
  half times its size with extra room between lines, a green right margin at column 60 and
  a gutter wider than usual, with the settings read back. }
var
  g: TGutter;
begin
  ActiveEditor.Text := '{ Zażółć gęślą jaźń: ten wiersz jest dłuższy niż okno, więc zawija się w następnym wierszu ekranu. }' + #13#10 +
    'procedure Policz(const dane: array of Integer);' + #13#10 +
    'var' + #13#10 +
    '  i, suma: Integer;' + #13#10 +
    'begin' + #13#10 +
    '  suma := 0;  { pętla po wszystkich elementach tablicy, od pierwszego do ostatniego }' + #13#10 +
    '  for i := 0 to High(dane) do suma := suma + dane[i];' + #13#10 +
    'end;' + #13#10;
  ActiveEditor.WordWrap := True;
  ActiveEditor.Zoom := 150;
  ActiveEditor.LineSpacing := 8;
  ActiveEditor.RightMargin := 60;
  ActiveEditor.RightMarginColor := $0000A000;
  ActiveEditor.ShowRightMargin := True;
  g := ActiveEditor.Gutter;
  g.Width := 72;
  WriteLn('WordWrap=', ActiveEditor.WordWrap, ' Zoom=', ActiveEditor.Zoom, ' LineSpacing=', ActiveEditor.LineSpacing,
    ' RightMargin=', ActiveEditor.RightMargin, ' Gutter=', ActiveEditor.Gutter.Width, ' TabMode=', ActiveEditor.TabMode);
end.
