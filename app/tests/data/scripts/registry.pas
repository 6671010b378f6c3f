unit registry;

// Root words are exact; any other first part, or none, reads the current user's hive.
function main: string;
begin
  Result := ReadValueFromRegistry('HKLM\Software\T\x', 'v', 'd') + #10;
  Result := Result + ReadValueFromRegistry('HKEY_LOCAL_MACHINE\Software\T\x', 'v', 'd') + #10;
  Result := Result + ReadValueFromRegistry('hklm\Software\T\x', 'v', 'd') + #10;
  Result := Result + ReadValueFromRegistry('hkcu\Software\T\x', 'v', 'd') + #10;
  Result := Result + ReadValueFromRegistry('HKCU\Software\T\x', 'v') + #10;
  Result := Result + ReadValueFromRegistry('x', 'v', 'd') + #10;
  Result := Result + ReadValueFromRegistry('HKLM\x', 'v', 'd') + #10;
  Result := Result + ReadValueFromRegistry('', 'v', 'd') + #10;
  Result := Result + ReadValueFromRegistry('HKCU\Software\T\x', '', 'd') + #10;
  Result := Result + ReadValueFromRegistry('HKCU\Software\T\missing', 'v') + '|' + ReadValueFromRegistry + #10;
  Result := Result + ReadKeysFromRegistry('HKCU\Software\T');
  Result := Result + ReadValuesFromRegistry('HKCU\Software\T');
  Result := Result + ReadKeysFromRegistry('HKCU\Software\T\none') + '|' + ReadKeysFromRegistry('') + #10;
  try
    ReadValueFromRegistry('HKCU\Software\T\x', 'n', 'd');
  except
    on E: Exception do Result := Result + E.Message + #10;
  end;
end;

end.
