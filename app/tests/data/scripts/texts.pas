unit texts;

// The text helpers: splitting into lists, looking a name up, replacing, Unix time.
function main: string;
var L, N, V: TStringList;
begin
  L := TStringList.Create;
  N := TStringList.Create;
  V := TStringList.Create;
  ExplodeString(L, 'a;;b;', ';', True);
  Result := IntToStr(L.Count) + ':' + L.CommaText + #10;
  ExplodeString(L, 'a;;b;', ';', False);
  Result := Result + IntToStr(L.Count) + ':' + L.CommaText + #10;
  ExplodeStringParams(N, V, 'Host=x;port=21;flag', ';', False);
  Result := Result + N.CommaText + '/' + V.CommaText + #10;
  Result := Result + GetStringParam(N, V, 'PORT', '0') + '|' + GetStringParam(N, V, 'user', 'anon') + #10;
  Result := Result + ReplaceString('aXbXc', 'X', '--') + '|' + ReplaceString('aXbx', 'x', '_') + '|' + ReplaceString('abc', '', '_') + #10;
  Result := Result + IntToStr(DateTimeToUnix(UnixToDateTime(86400 * 365))) + #10;
  L.Free;
  N.Free;
  V.Free;
end;

end.
