program Routines;
type
  TPoint3 = record X, Y, Z: Integer; end;
  TRow = array[1..3] of Integer;
var
  a, b: Integer; p, q: TPoint3; r: TRow; d, e: array of string; s: string;
  t: array[0..1, 0..1] of Integer;

procedure Swap(var x, y: Integer);
var t: Integer;
begin
  t := x; x := y; y := t;
end;

procedure Bump(var v: Integer; by: Integer);
begin
  v := v + by;
end;

function Sum(const row: TRow): Integer;
var i: Integer;
begin
  Result := 0;
  for i := Low(row) to High(row) do Result := Result + row[i];
end;

function Fact(n: Integer): Int64;
begin
  if n <= 1 then Fact := 1 else Fact := n * Fact(n - 1);
end;

procedure Fill(var arr: TRow; value: Integer);
var i: Integer;
begin
  for i := 1 to 3 do arr[i] := value * i;
end;

procedure Shout(var text: string);
begin
  text := text + '!';
end;

procedure Pass(var v: Integer);
begin
  Bump(v, 1000);
end;

begin
  a := 1; b := 2;
  Swap(a, b);
  WriteLn(a, ' ', b);
  Bump(a, 10);
  WriteLn(a);
  Fill(r, 2);
  WriteLn(r[1], ' ', r[2], ' ', r[3], ' ', Sum(r));
  Bump(r[2], 100);
  Pass(r[3]);
  WriteLn(r[2], ' ', r[3]);
  p.X := 1; p.Y := 2;
  q := p;
  q.X := 10;
  WriteLn(p.X, ' ', q.X, ' ', q.Y);
  Bump(p.Z, 5);
  WriteLn(p.Z);
  SetLength(d, 2);
  d[0] := 'x'; d[1] := 'y';
  Shout(d[1]);
  e := d;
  e[0] := 'z';
  WriteLn(d[0], d[1], ' ', e[0], ' ', Length(d));
  s := 'ab';
  Shout(s); Shout(s);
  WriteLn(s);
  t[1, 0] := 7; t[0][1] := 3;
  Bump(t[1][0], 1);
  WriteLn(t[0, 0], t[0, 1], t[1, 0], t[1, 1]);
  WriteLn(Fact(20));
end.
