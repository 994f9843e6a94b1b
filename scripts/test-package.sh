#!/usr/bin/env bash
# Tests the Debian package as a user meets it: builds it (scripts/package.sh), checks its
# dependencies and contents, installs it with apt-get, and runs the installed program from
# /usr/bin: --version, a tally of the demo folder, the same tally compared with the demo
# sales database (through Firebird's embedded engine), the run without a display, and the
# window under Xvfb. Needs the test tools (scripts/install-dependencies.sh) and root or
# sudo. A package that was not installed before is removed again at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
fail() { echo "test-package.sh: $*" >&2; exit 1; }

package=$(scripts/package.sh | tail -n 1)
version=$(dpkg-deb -f "$package" Version)
echo "== $package"
dpkg-deb -I "$package"

# What the program needs at run time, and nothing of the build or the tests.
depends=$(dpkg-deb -f "$package" Depends)
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-ibase firebird3.0-server-core qt6-translations-l10n; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends does not name $needed: $depends"
done
for unwanted in '-dev( |,|$)' 'cmake' 'ninja' 'gtest' 'clang' 'xvfb' 'imagemagick' 'hyperfine' \
                'firebird3.0-server( |,|$)' 'firebird3.0-utils'; do
  ! grep -Eq -- "$unwanted" <<<"$depends" || fail "Depends names a build or test tool ($unwanted): $depends"
done

contents=$(dpkg-deb -c "$package" | awk '{print $6}')
for file in ./usr/bin/talloraxml ./usr/share/applications/talloraxml.desktop \
            ./usr/share/icons/hicolor/scalable/apps/talloraxml.svg \
            ./usr/share/icons/hicolor/48x48/apps/talloraxml.png \
            ./usr/share/doc/talloraxml/copyright ./usr/share/doc/talloraxml/README.md; do
  grep -qx -- "$file" <<<"$contents" || fail "the package lacks $file"
done

installed_before=false
dpkg-query -W -f='${Status}' talloraxml 2>/dev/null | grep -q "install ok installed" && installed_before=true
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --reinstall "./$package" >/dev/null
$installed_before || trap '$SUDO apt-get remove -y -qq talloraxml >/dev/null' EXIT
[ "$(dpkg-query -W -f='${Version}' talloraxml)" = "$version" ] || fail "apt-get did not install version $version"
desktop-file-validate /usr/share/applications/talloraxml.desktop

echo "== the installed program"
[ "$(/usr/bin/talloraxml --version)" = "talloraxml $version" ] || fail "--version printed $(/usr/bin/talloraxml --version)"
/usr/bin/talloraxml --version

# The installed tally of the demo folder prints what the built program prints.
LC_ALL=pt_BR.UTF-8 /usr/bin/talloraxml tally demo/invoices > build/package-tally.txt
LC_ALL=pt_BR.UTF-8 build/src/talloraxml tally demo/invoices 2>/dev/null | cmp - build/package-tally.txt \
  || fail "the installed tally differs from the built one"
tail -n 3 build/package-tally.txt
grep -q '^Quantidade de arquivos: [1-9]' build/package-tally.txt || fail "the installed tally listed no document"

# With the demo sales database: the installed program opens it through the embedded engine.
scripts/make-demo-db.sh --replace "$PWD/build/demo/vendas.fdb" >/dev/null
LC_ALL=pt_BR.UTF-8 /usr/bin/talloraxml tally demo/invoices --database "$PWD/build/demo/vendas.fdb" \
  > build/package-compare.txt 2>/dev/null || fail "the installed comparison with the demo database failed"
grep -q 'Valor diferente' build/package-compare.txt || fail "the installed comparison found no difference"

# Without a display and without arguments: a short help and status 2.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/talloraxml 2> build/package-nodisplay.txt || status=$?
[ "$status" -eq 2 ] || fail "without a display the program exited with $status, not 2"
grep -q 'talloraxml tally FOLDER' build/package-nodisplay.txt || fail "without a display no help was printed"

# The window opens from the installed program (its X11 platform plugin comes with Qt).
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  /usr/bin/talloraxml 2>/dev/null & pid=$!
  for _ in $(seq 50); do
    if xdotool search --name "Tallora XML" >/dev/null 2>&1; then kill $pid; exit 0; fi
    sleep 0.2
  done
  kill $pid 2>/dev/null; exit 1' || fail "the installed program opened no window"

echo "== the package works"
