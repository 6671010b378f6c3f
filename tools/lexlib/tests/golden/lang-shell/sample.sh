#!/bin/bash
# Build helper: keywords, builtins, variables and strings
set -euo pipefail
readonly prefix="${PREFIX:-/usr/local}"
count=${#files[@]}   # length, not a comment
name=$'tab\there' path='single # quoted' cmd=`uname -s`
echo "home: $HOME, args: $# $@" 2>&1 >>log.txt
escaped=\"not a string

usage() {
    printf 'usage: %s [-v]\n' "$0" >&2
    return 1
}

function build {
    local dir=$1
    if [[ -d $dir && $count -gt 0 ]]; then
        ( cd "$dir" && make -j4 )
    elif [ -f "$dir" ]; then
        echo "not a folder"
    else
        return 2
    fi
}

for f in *.c; do
    case "$f" in
        main.c) echo main ;;
        *) total=$((total + 1)) ;;
    esac
done

while read -r line; do echo "$line"; done < input.txt

cat <<-EOF > out.txt
	Value: $prefix
	EOF
cat <<'RAW'
no $expansion here
RAW
