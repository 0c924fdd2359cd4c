#!/usr/bin/env bash
# By hand, as root, not part of ./test.sh: makes a fresh Debian 12 root with
# debootstrap, installs only the .deb (and what apt pulls in for it), and runs
# tq47 --help, a tq47 read against tr640-sim, and tq47win offscreen in it.
#
#   scripts/fresh-machine.sh [PACKAGE.deb]   (default: scripts/package.sh's)
#
# The root is kept in build-fresh/root for a second run (remove it to start
# over); the mirror is the one apt on this machine uses.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "fresh-machine.sh: run as root (debootstrap, chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap >&2
deb=${1:-}
if [ -z "$deb" ]; then deb=$(scripts/package.sh | tail -n 1); fi
deb=$(readlink -f "$deb")

ROOT=build-fresh/root
mirror=$(sed -n 's/^URIs: *//p; s/^deb \(http[^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list \
  2>/dev/null | grep -v security | head -n 1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
if [ ! -x "$ROOT/usr/bin/apt-get" ]; then
  mkdir -p "$ROOT"
  echo "== debootstrap bookworm from $mirror" >&2
  debootstrap --variant=minbase bookworm "$ROOT" "$mirror" >build-fresh/debootstrap.log 2>&1 ||
    { tail -20 build-fresh/debootstrap.log; exit 1; }
fi

mounted=()
cleanup() { for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done; }
trap cleanup EXIT
for fs in proc sys dev dev/pts; do
  mkdir -p "$ROOT/$fs"
  mount --bind "/$fs" "$ROOT/$fs" && mounted=("$ROOT/$fs" "${mounted[@]}")
done
cp /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$ROOT/tmp/"
in_root() { chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== installing $(basename "$deb") and nothing else"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" \
  2>&1 | grep -vE '^(Selecting|Preparing|Unpacking|Setting up|Processing|\(Reading)' || true

echo "== tq47 --help"
in_root tq47 --help
echo "== tq47 read against tr640-sim"
in_root bash -c 'cd /tmp && rm -f radio.tqd && { tr640-sim --link /tmp/tr640 >sim.out 2>sim.log & sim=$!; } &&
  for _ in $(seq 50); do [ -e /tmp/tr640 ] && break; sleep 0.1; done &&
  tq47 read --port /tmp/tr640 radio.tqd && tq47 info radio.tqd | head -5; kill $sim; wait $sim 2>/dev/null || true'
echo "== tq47win offscreen (quits by itself after 3 s)"
in_root bash -c 'cd /tmp && TQ47WIN_INSTANCE=tq47win-fresh-machine QT_QPA_PLATFORM=offscreen timeout 3 tq47win; rc=$?;
  if [ $rc -eq 124 ]; then echo "tq47win ran until stopped (exit 124 from timeout): OK"; else echo "tq47win ended with $rc"; exit 1; fi'
echo "== fresh machine: all three ran"
