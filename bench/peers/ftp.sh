#!/usr/bin/env bash
# FTP transfers: tools/taldrix-ftp (the program's FTP session over libcurl: log in, change
# folder, one binary transfer, QUIT) beside the curl command line on the same server and the
# same file: RETR and STOR of 200 MiB of random bytes on the loopback vsftpd test server
# (scripts/servers/vsftpd.sh, as root), plain and passive. Both copies are compared byte for
# byte first. Each run is a new process (start-up and login included). Prints hyperfine's
# means and the ratio ours / curl (goal: at most 1.1), and the same for processor time.
# The listing: tools/taldrix-ftp-list (the FTP window: connect, list a folder of 50 000
# entries, fill its file list in report view) beside `lftp -e 'cls -l'` on the same folder
# (goal: at most 1.5).
# The window's transfers: tools/taldrix-ftp-tree (the FTP window: connect, then walkGelTree
# over 2 000 files in 100 folders, or the upload of 500 files chosen in its open dialog)
# beside `lftp -e 'mirror'` and `lftp -e 'mput'` (goal: at most 1.5 each).
# Folder synchronisation: taldrix-ftp-tree sync (the FTP window's SynchronizeFolders, both
# ways in one run) beside lftp's `mirror -R --only-newer` followed by `mirror --only-newer`,
# over 5 000 files in 200 folders: first all new on the local side, then, as if that run
# was half an hour ago, 50 files changed locally and 50 others on the server. Each run once
# (a run changes what the next one finds); wall time and the FTP commands the server logged
# (goal: at most 1.5).
#   TALDRIX_BUILD_DIR=<build> bench/peers/ftp.sh [transfers] [listing] [tree] [sync]   (all by default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/ftp/taldrix-ftp"
lister="$build/tools/ftp/taldrix-ftp-list"
treetool="$build/tools/ftp/taldrix-ftp-tree"
python=/usr/bin/python3
sections="${*:-transfers listing tree sync}"
for t in "$tool" "$lister" "$treetool"; do
  [ -x "$t" ] || { echo "missing $t (build with scripts/bench.sh)" >&2; exit 1; }
done
for cmd in hyperfine curl lftp; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
state="$work/vsftpd"
trap 'bash "$root/scripts/servers/vsftpd.sh" stop "$state" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
CI=true bash "$root/scripts/servers/vsftpd.sh" start "$state" >/dev/null
port="$(sed -n 's/^port=//p' "$state/endpoint")"
user="$(sed -n 's/^user=//p' "$state/endpoint")"
remote="$(sed -n 's/^root=//p' "$state/endpoint")/pub"
# The password stays in files: neither command line shows it.
sed -n 's/^password=//p' "$state/endpoint" >"$work/password"
printf 'user = "%s:%s"\n' "$user" "$(cat "$work/password")" >"$work/curlrc"
chmod 0600 "$work/password" "$work/curlrc"

ratio() { "$python" -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }
mean_ms() { "$python" -c "import json,sys; r=json.load(open(sys.argv[1]))['results']; print('%.1f' % (r[int(sys.argv[2])]['mean']*1000))" "$1" "$2"; }
# Processor time (user and system) of a command: on a busy machine a steadier figure than
# the wall clock, which mostly waits for the network and the disk.
cpu_ms() { "$python" -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][int(sys.argv[2])]; print('%.1f' % ((r['user']+r['system'])*1000))" "$1" "$2"; }
row() {
  local name="$1" json="$2" a b c d
  a="$(mean_ms "$json" 0)"; b="$(mean_ms "$json" 1)"; c="$(cpu_ms "$json" 0)"; d="$(cpu_ms "$json" 1)"
  echo "| $name | $a | $b | $(ratio "$a" "$b") | $c | $d | $(ratio "$c" "$d") |"
}

if [[ " $sections " == *" listing "* ]]; then
  # 50 000 empty files; both clients log in, list the folder and end.
  "$python" -c "import os,sys; [open(os.path.join(sys.argv[1], 'plik-%05d.txt' % i), 'w').close() for i in range(50000)]" \
    "$(mkdir -p "$remote/list" && echo "$remote/list")"
  # Plain FTP on both sides: the test server offers TLS, which the program's listing does not ask for.
  printf 'set cmd:fail-exit yes\nset ftp:passive-mode on\nset ftp:ssl-allow no\nopen -u %s,%s ftp://127.0.0.1:%s\ncls -l /pub/list\n' \
    "$user" "$(cat "$work/password")" "$port" >"$work/lftp.script"
  chmod 0600 "$work/lftp.script"
  listed="$("$lister" --host 127.0.0.1 --port "$port" --user "$user" --password-file "$work/password" --folder /pub/list)"
  peer="$(lftp -f "$work/lftp.script" | wc -l)"
  [ "$listed" = 50000 ] && [ "$peer" = 50000 ] || { echo "listed $listed and $peer entries, not 50000" >&2; exit 1; }
  echo "Peer: $(lftp --version | head -n 1)"
  echo
  echo "| listing (50 000 entries, vsftpd, passive) | taldrix-ftp-list ms | lftp ms | ratio (ours/peer) | taldrix-ftp-list CPU ms | lftp CPU ms | CPU ratio |"
  echo "|---|---|---|---|---|---|---|"
  hyperfine -N --warmup 1 --runs 10 --style none --export-json "$work/list.json" \
    "$lister --host 127.0.0.1 --port $port --user $user --password-file $work/password --folder /pub/list" \
    "lftp -f $work/lftp.script" >/dev/null
  row "LIST to filled view" "$work/list.json"
  echo
fi
if [[ " $sections " == *" tree "* ]]; then
  # 100 folders of 20 files (1 to 8 KiB of random bytes) to download; 500 such files to upload.
  "$python" - "$remote/tree" "$work/up" <<'PY'
import os, random, sys
rng = random.Random(121)
tree, up = sys.argv[1], sys.argv[2]
for d in range(100):
    folder = os.path.join(tree, "katalog-%03d" % d)
    os.makedirs(folder)
    for f in range(20):
        with open(os.path.join(folder, "plik-%02d.bin" % f), "wb") as out:
            out.write(rng.randbytes(rng.randint(1024, 8192)))
os.makedirs(up)
for f in range(500):
    with open(os.path.join(up, "wysylka-%03d.bin" % f), "wb") as out:
        out.write(rng.randbytes(rng.randint(1024, 8192)))
PY
  mkdir -m 0777 "$remote/up-ours" "$remote/up-lftp"
  login="open -u $user,$(cat "$work/password") ftp://127.0.0.1:$port"
  printf 'set cmd:fail-exit yes
set ftp:passive-mode on
set ftp:ssl-allow no
%s
mirror /pub/tree %s
' \
    "$login" "$work/lftp-tree" >"$work/mirror.script"
  printf 'set cmd:fail-exit yes
set ftp:passive-mode on
set ftp:ssl-allow no
%s
mput -O /pub/up-lftp %s/*
' \
    "$login" "$work/up" >"$work/mput.script"
  chmod 0600 "$work/mirror.script" "$work/mput.script"
  tree_options="--host 127.0.0.1 --port $port --user $user --password-file $work/password"
  "$treetool" get $tree_options --folder /pub/tree "$work/ours-tree"
  lftp -f "$work/mirror.script"
  "$treetool" put $tree_options --folder /pub/up-ours "$work/up"
  lftp -f "$work/mput.script"
  diff -r "$remote/tree" "$work/ours-tree" >/dev/null && diff -r "$remote/tree" "$work/lftp-tree" >/dev/null &&
    diff -r "$work/up" "$remote/up-ours" >/dev/null && diff -r "$work/up" "$remote/up-lftp" >/dev/null ||
    { echo "a copied tree differs from its source" >&2; exit 1; }
  echo "Peer: $(lftp --version | head -n 1)"
  echo
  echo "| window transfers (vsftpd, passive) | taldrix-ftp-tree ms | lftp ms | ratio (ours/peer) | taldrix-ftp-tree CPU ms | lftp CPU ms | CPU ratio |"
  echo "|---|---|---|---|---|---|---|"
  hyperfine -N --warmup 1 --runs 5 --style none --export-json "$work/tree.json" \
    --prepare "rm -rf $work/ours-tree $work/lftp-tree" \
    "$treetool get $tree_options --folder /pub/tree $work/ours-tree" \
    "lftp -f $work/mirror.script" >/dev/null
  row "2 000 files in 100 folders: walkGelTree / mirror" "$work/tree.json"
  hyperfine -N --warmup 1 --runs 5 --style none --export-json "$work/mput.json" \
    "$treetool put $tree_options --folder /pub/up-ours $work/up" \
    "lftp -f $work/mput.script" >/dev/null
  row "500 files: upload / mput" "$work/mput.json"
  echo
fi
if [[ " $sections " == *" sync "* ]]; then
  "$python" - "$work/sync-src" <<'PY'
import os, random, sys
rng = random.Random(130)
for d in range(200):
    folder = os.path.join(sys.argv[1], "katalog-%03d" % d)
    os.makedirs(folder)
    for f in range(25):
        with open(os.path.join(folder, "plik-%02d.txt" % f), "wb") as out:
            out.write(rng.randbytes(rng.randint(1024, 4096)))
PY
  cp -a "$work/sync-src" "$work/sync-ours"
  cp -a "$work/sync-src" "$work/sync-lftp"
  mkdir -m 0777 "$remote/sync-ours" "$remote/sync-lftp"
  login="open -u $user,$(cat "$work/password") ftp://127.0.0.1:$port"
  for direction in up down; do
    if [ "$direction" = up ]; then what="mirror -R --only-newer $work/sync-lftp /pub/sync-lftp"; else what="mirror --only-newer /pub/sync-lftp $work/sync-lftp"; fi
    printf 'set cmd:fail-exit yes\nset ftp:passive-mode on\nset ftp:ssl-allow no\n%s\n%s\n' "$login" "$what" >"$work/sync-$direction.script"
    chmod 0600 "$work/sync-$direction.script"
  done
  sync_options="--host 127.0.0.1 --port $port --user $user --password-file $work/password"
  # Milliseconds and FTP commands of one command, from the server's protocol log.
  measure() {
    local before after start end
    before="$(grep -c 'FTP command' "$state/vsftpd.log" || true)"
    start="$(date +%s%N)"
    "$@" >/dev/null 2>&1
    end="$(date +%s%N)"
    after="$(grep -c 'FTP command' "$state/vsftpd.log" || true)"
    echo "$(( (end - start) / 1000000 )) $(( after - before ))"
  }
  same() { diff -r --exclude='*.sy3' "$1" "$2" >/dev/null || { echo "$1 and $2 differ" >&2; exit 1; }; }
  sync_row() {
    local name="$1" ours up down
    ours=($(measure "$treetool" sync $sync_options --folder /pub/sync-ours "$work/sync-ours"))
    up=($(measure lftp -f "$work/sync-up.script"))
    down=($(measure lftp -f "$work/sync-down.script"))
    local peer_ms=$(( up[0] + down[0] )) peer_cmds=$(( up[1] + down[1] ))
    echo "| $name | ${ours[0]} | ${up[0]} + ${down[0]} = $peer_ms | $(ratio "${ours[0]}" "$peer_ms") | ${ours[1]} | ${up[1]} + ${down[1]} = $peer_cmds | $(ratio "${ours[1]}" "$peer_cmds") |"
  }
  echo "Peer: $(lftp --version | head -n 1)"
  echo
  echo "| synchronisation (5 000 files in 200 folders, vsftpd, passive) | taldrix-ftp-tree sync ms | lftp mirror -R + mirror ms | ratio (ours/peer) | our FTP commands | lftp FTP commands | commands ratio |"
  echo "|---|---|---|---|---|---|---|"
  sync_row "first run: all new on the local side"
  same "$work/sync-src" "$remote/sync-ours"
  same "$work/sync-src" "$remote/sync-lftp"
  # As if that run was half an hour ago; then 50 files change locally and 50 others on the
  # server (written there as the server's user would, a minute ago).
  "$python" - "$work/sync-ours" "$work/sync-lftp" "$remote/sync-ours" "$remote/sync-lftp" <<'PY'
import os, random, sys, time
now = time.time()
for top in sys.argv[1:]:
    for folder, _, files in os.walk(top):
        for name in files:
            path = os.path.join(folder, name)
            st = os.stat(path)
            os.utime(path, (st.st_atime, st.st_mtime - 1800))
rng = random.Random(1300)
picked = rng.sample([(d, f) for d in range(200) for f in range(25)], 100)
for i, (d, f) in enumerate(picked):
    rel = os.path.join("katalog-%03d" % d, "plik-%02d.txt" % f)
    data = ("zmiana %d\n" % i).encode() * 40
    sides = sys.argv[1:3] if i < 50 else sys.argv[3:5]
    for top in sides:
        path = os.path.join(top, rel)
        with open(path, "wb") as out:
            out.write(data)
        os.utime(path, (now, now if i < 50 else now - 60))
PY
  sync_row "later run: 50 changed locally, 50 on the server"
  same "$work/sync-ours" "$remote/sync-ours"
  same "$work/sync-lftp" "$remote/sync-lftp"
  echo
fi
[[ " $sections " == *" transfers "* ]] || exit 0

head -c $((200 * 1024 * 1024)) /dev/urandom >"$remote/big.bin"
cp "$remote/big.bin" "$work/big.bin"
url="ftp://127.0.0.1:$port/pub"
options="--host 127.0.0.1 --port $port --user $user --password-file $work/password --folder /pub"

"$tool" get $options big.bin "$work/ours.bin"
curl -sS -K "$work/curlrc" "$url/big.bin" -o "$work/curl.bin"
"$tool" put $options up-ours.bin "$work/big.bin"
curl -sS -K "$work/curlrc" -T "$work/big.bin" "$url/up-curl.bin"
for f in "$work/ours.bin" "$work/curl.bin" "$remote/up-ours.bin" "$remote/up-curl.bin"; do
  cmp -s "$work/big.bin" "$f" || { echo "$f differs from the file sent" >&2; exit 1; }
done


echo "Peer: $(curl --version | head -n 1)"
echo
echo "| transfer (200 MiB, vsftpd, passive) | taldrix-ftp ms | curl ms | ratio (ours/peer) | taldrix-ftp CPU ms | curl CPU ms | CPU ratio |"
echo "|---|---|---|---|---|---|---|"
# Each download lands as a new file: replacing a file of 200 MiB costs the file system a
# flush of the new one first, which the program's safe replace pays and curl's in-place
# overwrite does not; that is a price of keeping the old file, not of the transfer.
hyperfine -N --warmup 1 --runs 10 --style none --export-json "$work/get.json" \
  --prepare "rm -f $work/ours.bin $work/curl.bin" \
  "$tool get $options big.bin $work/ours.bin" \
  "curl -sS -K $work/curlrc $url/big.bin -o $work/curl.bin" >/dev/null
row RETR "$work/get.json"
hyperfine -N --warmup 1 --runs 10 --style none --export-json "$work/put.json" \
  "$tool put $options up-ours.bin $work/big.bin" \
  "curl -sS -K $work/curlrc -T $work/big.bin $url/up-curl.bin" >/dev/null
row STOR "$work/put.json"
