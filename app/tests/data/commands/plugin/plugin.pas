unit plugin;

// Each function leaves what it was given in a buffer, so a test sees the call. The counter
// lives as long as the compiled script: a second compile starts it again at zero.
var Wywolania: Integer;

function Polacz(A, B: string): string;
begin
  Wywolania := Wywolania + 1;
  SetBuffer(A + '|' + B + '|' + IntToStr(Wywolania), 1);
  Result := '';
end;

function analisexml: string;
begin
  SetBuffer('analisexml', 3);
  Result := '';
end;

function Blad: string;
begin
  raise Exception.Create('Zepsuta wtyczka');
end;

end.
