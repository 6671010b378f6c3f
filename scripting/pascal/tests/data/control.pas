program Control;
var i, n: Integer; s: string; c: Char;

function Classify(x: Integer): string;
begin
  case x of
    0: Result := 'zero';
    1..9: Result := 'digit';
    10, 20, 30: Result := 'round';
  else
    Result := 'other';
  end;
end;

function FirstOver(limit: Integer): Integer;
var k: Integer;
begin
  Result := -1;
  for k := 1 to 100 do
    if k * k > limit then
    begin
      Result := k;
      Exit;
    end;
end;

begin
  WriteLn(Classify(0), ' ', Classify(5), ' ', Classify(20), ' ', Classify(-3));
  s := '';
  for i := 1 to 10 do
  begin
    if i mod 2 = 0 then Continue;
    if i > 7 then Break;
    s := s + Chr(Ord('0') + i);
  end;
  WriteLn(s);
  s := '';
  for i := 3 downto 1 do s := s + Chr(64 + i);
  WriteLn(s);
  n := 0;
  while n < 100 do n := n * 2 + 1;
  WriteLn(n);
  n := 10;
  repeat n := n - 3 until n < 0;
  WriteLn(n);
  WriteLn(FirstOver(50));
  s := '';
  for c := 'a' to 'e' do s := s + c;
  WriteLn(s);
  case 'b' of 'a': WriteLn('A'); 'b', 'c': WriteLn('B or C'); end;
  case s of 'abcde': WriteLn('whole'); else WriteLn('no'); end;
  for i := 5 to 1 do WriteLn('never');
  for n := 1 to 3 do
    for i := 1 to 3 do
      if i = 2 then Break;
  WriteLn(n, ' ', i);
end.
