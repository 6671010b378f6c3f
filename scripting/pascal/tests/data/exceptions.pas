program Exceptions;
var n: Integer; s, log: string;

procedure Check(x: Integer);
begin
  if x < 0 then raise EConvertError.Create('negative');
  if x = 0 then raise Exception.Create('zero');
end;

procedure Nested;
begin
  try
    try
      raise ERangeError.Create('inner');
    finally
      WriteLn('finally 1');
    end;
  except
    on E: EIntError do
    begin
      WriteLn('outer caught ', E.ClassName);
      raise;
    end;
  end;
end;

begin
  try Check(-1); except on E: EConvertError do WriteLn('1 ', E.Message); end;
  try
    Check(0);
  except
    on E: EConvertError do WriteLn('wrong');
    on E: Exception do WriteLn('2 ', E.Message, ' ', E.ClassName);
  end;
  try
    Nested;
  except
    on E: ERangeError do WriteLn('3 ', E.Message);
  end;
  n := 0;
  try n := 10 div n; except on EDivByZero do WriteLn('4 div'); end;
  try
    try raise Exception.Create('first'); finally raise Exception.Create('from finally'); end;
  except
    on E: Exception do WriteLn('5 ', E.Message);
  end;
  try
    try
      raise Exception.Create('a');
    except
      on E: Exception do raise Exception.Create(E.Message + 'b');
    end;
  except
    on E: Exception do WriteLn('6 ', E.Message);
  end;
  try raise EConvertError.Create('x'); except WriteLn('7 any'); end;
  try raise EAbort.Create('q'); except on E: EConvertError do WriteLn('no'); else WriteLn('8 else'); end;
  log := '';
  for n := 1 to 3 do
    try
      if n = 2 then Continue;
      log := log + 'b';
    finally
      log := log + 'f';
    end;
  WriteLn('9 ', log);
  s := 'abc';
  try n := s + 1; except on E: EConvertError do WriteLn('10 ', E.Message); end;
  try
    raise EConvertError.Create('changed');
  except
    on E: Exception do
    begin
      E.Message := E.Message + ' twice';
      try raise; except on F: EConvertError do WriteLn('11 ', F.Message); end;
    end;
  end;
  raise EConvertError.Create('unhandled');
end.
