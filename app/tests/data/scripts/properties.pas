unit properties;

// Published properties by name: enumerations as their names, unknown names and freed
// objects raise.
function B(x: Boolean): string;
begin
  if x then Result := 'True' else Result := 'False';
end;

function main: string;
var L, Kept: TStringList;
begin
  Result := GetPropValue(MainForm, 'LayoutDirection') + #10;
  Result := Result + B(IsPublishedProp(MainForm, 'windowTitle')) + '|' + B(IsPublishedProp(MainForm, 'Nope')) + #10;
  SetPropValue(MainForm, 'windowTitle', 'Skrypt');
  SetPropValue(MainForm, 'LayoutDirection', 'RightToLeft');
  Result := Result + GetPropValue(MainForm, 'WINDOWTITLE') + '|' + GetPropValue(MainForm, 'LayoutDirection') + #10;
  SetPropValue(MainForm, 'LayoutDirection', 'LeftToRight');
  try
    GetPropValue(MainForm, 'Nope');
  except
    on E: Exception do Result := Result + E.ClassName + ': ' + E.Message + #10;
  end;
  L := TStringList.Create;
  Kept := L;
  L.Free;
  try
    GetPropValue(Kept, 'Strings');
  except
    on E: Exception do Result := Result + E.ClassName + ': ' + E.Message + #10;
  end;
end;

end.
