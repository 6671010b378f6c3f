print "before\n";
=pod

Unterminated documentation with "quotes and { braces
