program Arithmetic;
var i, j: Integer; d: Double; s: string; b: Boolean; big: Int64; c: Currency;
begin
  i := 7;
  j := 2;
  WriteLn(i + j * 3, ' ', (i + j) * 3, ' ', i div j, ' ', i mod j, ' ', -i div j, ' ', -i mod j);
  WriteLn(i / j, ' ', i shl 3, ' ', 256 shr 4, ' ', 6 and 3, ' ', 6 or 3, ' ', 6 xor 3, ' ', not 0);
  big := 9223372036854775807;
  WriteLn(big, ' ', big div 2);
  d := 1 / 3;
  WriteLn(d);
  WriteLn(2.5 + 1, ' ', 1e20, ' ', 1.5e-7);
  i := 2.5;
  j := 3.5;
  WriteLn(i, ' ', j);
  s := '12';
  WriteLn(s + 1, ' ', s + '1', ' ', s * 2);
  b := (i < j) and not (i = j);
  WriteLn(b, ' ', i <> j, ' ', 'abc' < 'abd', ' ', 'B' > 'a');
  c := 1.25;
  c := c * 3;
  WriteLn(c);
  WriteLn(Abs(-5), ' ', Sqr(7), ' ', Trunc(-2.7), ' ', Round(2.5), ' ', Round(3.5), ' ', Odd(3), ' ', Succ(9), ' ', Pred('b'));
  WriteLn(High(Integer), ' ', Low(Byte), ' ', Ord(True), ' ', Integer('7') + 1);
end.
