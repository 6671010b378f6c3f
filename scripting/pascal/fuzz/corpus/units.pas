uses U1, U2;
var x: Integer;
begin
  x := F1 + U2.F2;
end.
----
unit U1;
interface
function F1: Integer;
implementation
uses U2;
function F1: Integer; begin Result := F2 * 2; end;
end.
----
unit U2;
function F2: Integer;
begin
  Result := 3;
end;
end.
