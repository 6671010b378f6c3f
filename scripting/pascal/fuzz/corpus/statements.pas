program P;
type TR = record A: Integer; B: array[0..2] of string; end;
const K = 10; S = 'x'#13#10'y';
var i, n: Integer; r: TR; a: array of Double;
function Fib(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);
end;
procedure Swap(var x, y: Integer);
var t: Integer;
begin
  t := x; x := y; y := t;
end;
begin
  for i := 1 to K do
    case i mod 3 of
      0: n := n + Fib(i);
      1, 2: Swap(n, i);
    else
      Break;
    end;
  while n > 0 do Dec(n);
  repeat Inc(n) until n >= 3;
  try
    r.B[1] := S;
    SetLength(a, 2);
    a[0] := n / 3;
    raise EConvertError.Create('bad');
  except
    on E: EConvertError do n := -1;
    on Exception do raise;
  end;
  try n := n div 0; finally n := 0; end;
end.
