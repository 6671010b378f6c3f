unit Helpers;

interface

const Greeting = 'hi';
var Counter: Integer;
function Twice(x: Integer): Integer;
procedure Tick;

implementation

function Twice(x: Integer): Integer;
begin
  Result := x * 2;
end;

procedure Tick;
begin
  Inc(Counter);
end;

initialization
  Counter := 100;
end.
