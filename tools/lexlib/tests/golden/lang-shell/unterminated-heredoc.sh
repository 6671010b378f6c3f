f() {
  echo "done"
}
cat <<EOT
here-document without its terminator
$HOME "quote
