echo ok
echo 'open quote
still open
f() {
