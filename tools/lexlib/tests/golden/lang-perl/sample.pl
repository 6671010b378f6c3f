#!/usr/bin/perl
use strict;
use warnings;

package Counter;

# Constructor with a hash of options
sub new {
    my ($class, %args) = @_;
    my $self = { count => $args{start} // 0, name => q{counter}, s => 1, y => 2 };
    return bless $self, $class;
}

sub words($) {
    my ($text) = @_;
    my @w = split /\s+/, $text;
    (my $t = $text) =~ s/^\s+//g;
    $t =~ tr/a-z/A-Z/;
    my $half = $#w / 2;
    my @list = qw(alpha beta gamma);
    my $re = qr{^\d+$}x;
    my $def = qq{"-D$_=$h{$_}"};
    (my $mod = $text) =~ s,/,::,g;
    my @abs = map { m,^/, ? $_ : "x" } @w;
    return scalar(@w) + 0x1F + 0b101 + 1_000 + 1.5e3 + .5;
}

if ($0 =~ m!/bin/!) { print "in bin\n" }
print STDERR 'single', "double $ENV{HOME}\n";
my %h = (a => 1);
printf("%d\n", 10 % 3);

print <<"END";
Total: $#ARGV
END
print <<~EOT;
    indented
    EOT

=head1 NAME

Counter - a sample

=cut

__END__
data that is not code
