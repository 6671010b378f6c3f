unit automodule;
function main:string;
begin
Result := Copy('abc', 2, 1) + #65;
end;
end.