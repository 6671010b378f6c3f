unit CycleB;

uses CycleA;

function B: string;
begin
  Result := 'b';
end;

end.
