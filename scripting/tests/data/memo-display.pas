{ Run on the editor picture: the column ruler with numbers every ten columns, margin lines
  at columns 40 and 80 marked on it, blanks and tabs shown by their glyphs, a block caret
  in insert mode and the selected word made bold. }
var
  r: TecHorzRuler;
  m: TecTextMargin;
  n: TNonPrinted;
  shape: TecCaretShape;
  t: TecTextAttributes;
  p: TPen;
begin
  ActiveEditor.Text := 'procedure Policz(const dane: array of Integer);' + #13#10 +
    'var' + #13#10 +
    #9'i, suma: Integer;  { zażółć gęślą jaźń }' + #13#10 +
    'begin' + #13#10 +
    #9'suma := 0;' + #13#10 +
    #9'for i := 0 to High(dane) do' + #13#10 +
    #9#9'suma := suma + dane[i];' + #13#10 +
    'end;' + #13#10;
  r := ActiveEditor.HorzRuler;
  r.Visible := True;
  r.LabelInterval := 10;
  r.MajorTicksInterval := 5;
  r.MajorTicksLength := 6;

  { The editor's right margin stays at 80; a second, red one goes at 40. }
  ActiveEditor.TextMargins[0].Position := 80;
  ActiveEditor.TextMargins[0].RulerMark := True;
  m := ActiveEditor.TextMargins.Add;
  m.Position := 40;
  m.RulerMark := True;
  m.Hint := 'Połowa wiersza';
  p := TPen.Create;
  p.Color := $000000C0;
  m.Pen := p;
  p.Free;

  n := ActiveEditor.NonPrinted;
  n.TabChar := '→';
  n.SpaceChar := '·';
  n.Visible := True;

  shape := TecCaretShape.Create;
  shape.Width := 100;
  shape.Height := 100;
  ActiveEditor.Caret.Insert := shape;
  shape.Free;

  { "suma" on the third line, selected and made bold. }
  ActiveEditor.SelStart := ActiveEditor.CaretPosToStrPos(Point(4, 2));
  ActiveEditor.SelLength := 4;
  t := TecTextAttributes.Create(ActiveEditor);
  t.Bold := True;
  WriteLn('Margin[1]=', ActiveEditor.TextMargins[1].Position, ' TabChar=', n.TabChar, ' Bold=', t.Bold,
    ' CanFormat=', t.CanFormat);
  t.Free;
end.
