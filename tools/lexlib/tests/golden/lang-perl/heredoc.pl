if ($x =~ /no end) { f() }
$n = $x / 2;
print <<EOF;
no terminator $x
