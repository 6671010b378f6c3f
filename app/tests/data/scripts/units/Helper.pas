unit Helper;

function HelperName: string;
begin
  Result := 'helper from data';
end;

end.
