begin
  x := ((((((1))))));
  with a do b;
end.