program Program1;

{ Opis programu }

uses
  SysUtils;

var
  i: Integer;

procedure Wypisz(const Tekst: string);
begin
  WriteLn(Tekst);
end;

begin
  for i := 1 to 3 do
    Wypisz('Wiersz ' + IntToStr(i));
end.
