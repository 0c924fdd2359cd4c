#!/usr/bin/env bash
# install_tree_test.sh BUILD_DIR EXPECTED_LIST DESTDIR [CPACK]
set -euo pipefail
build=$1 expected=$2 dest=$3 cpack=${4:-cpack}
# Nothing here starts the window program today; should a check ever start
# the installed one, it runs as an instance of its own.
export TQ47WIN_INSTANCE="tq47win-install-tree-$$"
rm -rf "$dest"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
fail=0
if ! diff -u "$expected" <(cd "$dest" && find . -type f -o -type l | sed 's/^\.//' | LC_ALL=C sort); then
  echo "FAIL: the installed files differ from $expected"
  fail=1
fi
for p in tq47 tq47win tr640-sim; do
  [ -x "$dest/usr/bin/$p" ] || { echo "FAIL: /usr/bin/$p is not executable"; fail=1; }
done
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$dest/usr/share/applications/tq47win.desktop" 2>&1) || true
  [ -z "$out" ] || { echo "FAIL: desktop-file-validate: $out"; fail=1; }
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$dest"/usr/share/metainfo/*.xml >/dev/null ||
    { appstreamcli validate --no-net --pedantic "$dest"/usr/share/metainfo/*.xml; echo "FAIL: appstreamcli"; fail=1; }
fi
# The man pages render without complaint and say what they are about.
for page in tq47 tq47win tr640-sim; do
  text=$(zcat "$dest/usr/share/man/man1/$page.1.gz")
  case $text in .TH\ "$page"\ 1*) ;; *) echo "FAIL: $page.1 has no .TH line"; fail=1 ;; esac
  if command -v groff >/dev/null; then
    warnings=$(zcat "$dest/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1) || true
    [ -z "$warnings" ] || { echo "FAIL: $page.1: $warnings"; fail=1; }
  fi
done
zcat "$dest/usr/share/man/man1/tq47.1.gz" | grep '^\.SS set-access-code' >/dev/null ||
  { echo "FAIL: tq47.1 lacks the verbs"; fail=1; }
# Completion, with the two helpers bash-completion would give it.
got=$(PATH="$dest/usr/bin:$PATH" bash -c '
  _init_completion() { cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}; words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD; }
  _filedir() { :; }
  source "$1"
  ask() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=(); _tq47; echo "${COMPREPLY[*]}"; }
  ask tq47 re; ask tq47 read --p; ask tq47 channels --format ""; ask tq47 new --band u
  ask tq47 po; ask tq47 ports --f; ask tq47 ports /dev/nu' _ "$dest/usr/share/bash-completion/completions/tq47")
want=$'read report\n--port\ntext csv json\nuhf\nports\n--format\n/dev/null'
[ "$got" = "$want" ] || { echo "FAIL: completion gave"; echo "$got"; fail=1; }
# The installed tq47 finds its PDF module (bin/../libexec/tq47).
"$dest/usr/bin/tq47" new --demo --force "$dest/demo.tqd" >/dev/null &&
  QT_QPA_PLATFORM=offscreen "$dest/usr/bin/tq47" report "$dest/demo.tqd" --pdf "$dest/demo.pdf" &&
  [ "$(head -c 5 "$dest/demo.pdf")" = "%PDF-" ] || { echo "FAIL: the installed tq47 cannot write a PDF"; fail=1; }
rm -f "$dest/demo.tqd" "$dest/demo.pdf"
# The Debian package made of this build, as Debian's own checker sees it:
# no error and no warning (resources/debian/lintian-overrides holds the
# reasoned exceptions).
if command -v lintian >/dev/null; then
  pkg="$dest-package"
  rm -rf "$pkg"
  mkdir -p "$pkg"
  if "$cpack" --config "$build/CPackConfig.cmake" -B "$pkg" >"$pkg/cpack.log" 2>&1; then
    deb=$(ls "$pkg"/*.deb)
    if ! out=$(lintian --fail-on error,warning "$deb" 2>&1); then
      echo "FAIL: lintian on $(basename "$deb"):"
      echo "$out"
      fail=1
    fi
    [ -z "$out" ] || echo "$out"
  else
    cat "$pkg/cpack.log"
    echo "FAIL: cpack could not build the package"
    fail=1
  fi
fi
[ $fail -eq 0 ] && echo "install tree: $(wc -l < "$expected") files, all checks passed"
exit $fail
