unit units;

// A unit found as written in data/, and one present only as ".oms": it compiles empty.
uses Helper, Hidden;

function main: string;
begin
  Result := HelperName + #10;
end;

end.
