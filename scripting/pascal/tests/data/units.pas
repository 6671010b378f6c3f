program UsesUnit;
uses Helpers;
begin
  WriteLn(Twice(21), ' ', Greeting, ' ', Counter);
  Tick;
  Tick;
  WriteLn(Counter);
  WriteLn(Helpers.Twice(2));
end.
