my $s = "never closed;
sub f {
  print 1;
