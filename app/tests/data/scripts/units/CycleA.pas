unit CycleA;

uses CycleB;

function A: string;
begin
  Result := 'a';
end;

end.
