unit buffers;

// The shared buffers: index 0 by default, 0 to 10 valid, anything else stores nothing.
function main: string;
begin
  Result := IntToStr(SetBuffer('zero')) + #10;
  SetBuffer('ten', 10);
  Result := Result + IntToStr(SetBuffer('eleven', 11)) + #10;
  SetBuffer('minus', -1);
  Result := Result + GetBuffer + '|' + GetBuffer(0) + '|' + GetBuffer(10) + '|' + GetBuffer(5) + '|' + GetBuffer(11) + #10;
  Result := Result + getbuffer(10) + #10;
end;

end.
