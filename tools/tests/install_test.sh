#!/usr/bin/env bash
# The installation as a user meets it: the built programs are installed into a staging folder
# (DESTDIR) with the prefix /usr, as the Debian package's build installs them (debian/rules), and
# the staged tree is checked as the package's layout; it is then made read-only, the installed
# commands, started through their links in bin from a folder of the user's, calculate a sample
# project there, and nothing under the staging folder changes (as root, who may write anywhere,
# too).
#   install_test.sh <cmake> <build folder> <source folder>
set -euo pipefail
cmake_command=$1
build=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/install_test.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() {
  echo "install_test: $*" >&2
  exit 1
}

stage=$work/stage
prefix=/usr
DESTDIR=$stage "$cmake_command" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "the install failed: $(cat "$work/install.log")"
root=$stage$prefix
folder=$root/lib/tarmelin
data=$root/share/tarmelin

# The layout: the four commands, under the package's names, are links to the programs, under
# their own names, in the one program folder, whose links lead to the files the programs read
# beside themselves, kept as data below share. Nothing else is in bin.
for pair in tarmelin:tml tarmelin-sub:tmlsub tarmelin-batch:batch_calculate \
  tarmelin-subbatch:sub_calculate; do
  command=${pair%%:*} program=${pair#*:}
  [ -L "$root/bin/$command" ] || fail "bin/$command is no symbolic link"
  [ "$(readlink "$root/bin/$command")" = "../lib/tarmelin/$program" ] ||
    fail "bin/$command leads to $(readlink "$root/bin/$command")"
  [ -f "$folder/$program" ] && [ ! -L "$folder/$program" ] && [ -x "$folder/$program" ] ||
    fail "lib/tarmelin/$program is missing"
  [ -s "$root/share/man/man1/$command.1" ] || fail "no manual page $command.1"
done
[ "$(ls "$root/bin" | tr '\n' ' ')" = "tarmelin tarmelin-batch tarmelin-sub tarmelin-subbatch " ] ||
  fail "bin holds $(ls "$root/bin")"
[ "$(ls "$root/share/man/man1" | wc -l)" -eq 4 ] || fail "man1 holds $(ls "$root/share/man/man1")"
[ -f "$folder/installed.tdf" ] && [ ! -L "$folder/installed.tdf" ] || fail "no lib/tarmelin/installed.tdf"
# The file naming the working folder is the machine's setting in /etc, read through a link.
[ "$(readlink "$folder/\$wp\$.tdf")" = "/etc/tarmelin/\$wp\$.tdf" ] ||
  fail "lib/tarmelin/\$wp\$.tdf leads to \"$(readlink "$folder/\$wp\$.tdf")\""
for file in hashiraA.WMF hashiraB.WMF BETA0.WMF HASHIRA3.WMF TARUKI2.WMF text; do
  [ "$(readlink "$folder/$file")" = "../../share/tarmelin/$file" ] ||
    fail "lib/tarmelin/$file is no link to share/tarmelin/$file"
done
for file in hashiraA.WMF hashiraB.WMF BETA0.WMF HASHIRA3.WMF TARUKI2.WMF \
  text/06木3用.txt text/07混構造用.txt; do
  [ -f "$data/$file" ] && [ -s "$folder/$file" ] || fail "share/tarmelin/$file is missing or empty"
done
for file in applications/tml.desktop applications/tmlsub.desktop mime/packages/tarmelin.xml \
  metainfo/local.tarmelin.tml.metainfo.xml metainfo/local.tarmelin.tmlsub.metainfo.xml \
  icons/hicolor/scalable/apps/tml.svg icons/hicolor/scalable/apps/tmlsub.svg; do
  [ -s "$root/share/$file" ] || fail "share/$file is missing or empty"
done
# The PNG icons are of the sizes their folders say (a PNG's width and height are big-endian
# words at bytes 16 and 20).
for size in 48 256; do
  for program in tml tmlsub; do
    png=$root/share/icons/hicolor/${size}x$size/apps/$program.png
    [ "$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | tr -s ' ')" = \
      " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
      fail "$png is no ${size}x$size PNG"
  done
done
# Nothing outside the folders a package of the distribution may use.
outside=$(cd "$stage" && find . -mindepth 1 ! -type d | grep -vE '^\./usr/(bin|lib/tarmelin|share)/' || true)
[ -z "$outside" ] || fail "installed outside bin, lib/tarmelin and share: $outside"
# The package's version is the programs' own.
version=$(sed -nE '1s/^tarmelin \(([^)]*)\).*/\1/p' "$source/debian/changelog")
program_version=$("$root/bin/tarmelin" --version | sed -nE 's/^tml ([0-9.]+) ([a-z0-9]*) .*/\1\2/p')
[ -n "$version" ] && [ "$version" = "$program_version" ] ||
  fail "debian/changelog is at \"$version\", the program at \"$program_version\""
# The entries start the programs through the links, with the file handed to them.
grep -qx "Exec=$prefix/bin/tarmelin %f" "$root/share/applications/tml.desktop" ||
  fail "tml.desktop: $(grep Exec "$root/share/applications/tml.desktop")"
grep -qx "Exec=$prefix/bin/tarmelin-sub %f" "$root/share/applications/tmlsub.desktop" ||
  fail "tmlsub.desktop: $(grep Exec "$root/share/applications/tmlsub.desktop")"

chmod -R a-w "$stage"
listing() { (cd "$stage" && find . -printf '%p %y %m %s %T@ %l\n' | LC_ALL=C sort); }
listing >"$work/before"

# A user of the machine, with folders of their own and no display.
home=$work/home
mkdir -p "$home/Documents" "$home/projects" "$home/elsewhere" "$work/runtime" "$work/tmp"
chmod 700 "$work/runtime"
cp "$source/samples/two_storey_house.Jdt" "$source/samples/two_storey_house.J2d" "$home/projects/"
user_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_DOCUMENTS_DIR
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
  XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp")
cd "$home/elsewhere"

# tml /R-: the output file beside the data file, the end marker in the working folder of an
# installed program, the documents folder's TARMELIN.
status=0
"${user_env[@]}" "$root/bin/tarmelin" /R- ../projects/two_storey_house.Jdt 2>"$work/tml.err" || status=$?
[ "$status" -eq 0 ] || fail "tml /R- ended with $status: $(tail -5 "$work/tml.err")"
[ "$(tail -1 "$work/tml.err")" = "tml: 終了しました。" ] ||
  fail "tml /R-: the message log ends $(tail -1 "$work/tml.err")"
[ "$(cat "$home/Documents/TARMELIN/AutoCal.end")" = $' 0 \r' ] ||
  fail "AutoCal.end: $(cat -A "$home/Documents/TARMELIN/AutoCal.end" 2>&1)"
jdo=$home/projects/two_storey_house.JDO
grep -qax $'::\r' "$jdo" || fail "the output file has no line ::"
for section in :WHASHIRA :WHARI :KANAMONO; do
  grep -qa "^$section" "$jdo" || fail "the output file has no section $section"
done

# batch_calculate: the report, with the sub program's version read from the installed tmlsub.
mkdir "$home/batch"
cp "$source/samples/two_storey_house.Jdt" "$home/batch/"
status=0
"${user_env[@]}" "$root/bin/tarmelin-batch" "$home/batch" >"$work/batch.out" 2>"$work/batch.err" ||
  status=$?
[ "$status" -eq 0 ] || fail "batch_calculate ended with $status: $(cat "$work/batch.err")"
report=$(iconv -f CP932 -t UTF-8 "$home/batch/outdata/two_storey_house.out")
for line in " 1. 一般事項" " 2. 耐力壁の設計" " 3. 各部の設計" "TARMELIN  Ver 8.14  , TML-sub  Ver 6.10"; do
  grep -qF -- "$line" <<<"$report" || fail "the report has no line with \"$line\""
done
iconv -f CP932 -t UTF-8 "$home/batch/outdata/two_storey_house.mes" | grep -q '終了しました。' ||
  fail "the batch's message log does not end the calculation"

# sub_calculate: the sub program's report, drawn with the installed figure templates.
status=0
"${user_env[@]}" "$root/bin/tarmelin-subbatch" "$home/projects" >"$work/sub.out" 2>"$work/sub.err" ||
  status=$?
[ "$status" -eq 0 ] || fail "sub_calculate ended with $status: $(cat "$work/sub.out" "$work/sub.err")"
grep -qx 'two_storey_house.J2d: calculated' "$work/sub.out" || fail "sub_calculate: $(cat "$work/sub.out")"
[ -s "$home/projects/two_storey_house.J2O" ] || fail "no report two_storey_house.J2O"

listing >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the runs changed the installation (above)"

# Into a private prefix: the same command names in its bin, and the working folder named by the
# setting in <prefix>/etc/tarmelin, which the program reads through the link beside it.
private=$work/private
"$cmake_command" --install "$build" --prefix "$private" >"$work/install-private.log" 2>&1 ||
  fail "the install into a private prefix failed: $(cat "$work/install-private.log")"
[ "$(readlink "$private/bin/tarmelin")" = "../lib/tarmelin/tml" ] || fail "no bin/tarmelin in the private prefix"
[ "$(readlink "$private/lib/tarmelin/\$wp\$.tdf")" = "$private/etc/tarmelin/\$wp\$.tdf" ] ||
  fail "the private \$wp\$.tdf leads to \"$(readlink "$private/lib/tarmelin/\$wp\$.tdf")\""
mkdir -p "$private/etc/tarmelin" "$home/named work"
printf '%s\r\n' "$home/named work" >"$private/etc/tarmelin/\$wp\$.tdf"
status=0
"${user_env[@]}" "$private/bin/tarmelin" /R- ../projects/two_storey_house.Jdt 2>"$work/tml-private.err" ||
  status=$?
[ "$status" -eq 0 ] || fail "tarmelin /R- of the private prefix ended with $status"
[ "$(cat "$home/named work/AutoCal.end")" = $' 0 \r' ] ||
  fail "no AutoCal.end in the folder the setting names: $(ls -A "$home/named work")"

share=$root/share
for page in "$share"/man/man1/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
    fail "man cannot show $page"
  [ -z "$warnings" ] || fail "man warns on $page: $warnings"
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli refused the metainfo: $(cat "$work/appstream.log")"
else
  echo "install_test: appstreamcli is not installed: the metainfo is not validated"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/tml.desktop" "$share/applications/tmlsub.desktop" ||
    fail "desktop-file-validate refused the entries"
else
  echo "install_test: desktop-file-validate is not installed: the entries are not validated"
fi
# The file types, in a copy of the share folder: every letter case of the data files' names.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$work/share/mime"
  cp -r "$share/mime/packages" "$work/share/mime/"
  XDG_DATA_HOME="$work/share" XDG_DATA_DIRS="$work/share" \
    update-mime-database "$work/share/mime" >"$work/mime.log" 2>&1 ||
    fail "update-mime-database refused the types: $(cat "$work/mime.log")"
  grep -qx '50:application/x-tml-project:\*\.jdt' "$work/share/mime/globs2" ||
    fail "globs2 has no *.jdt: $(cat "$work/share/mime/globs2")"
  grep -qx '50:application/x-tmlsub-data:\*\.j2d' "$work/share/mime/globs2" ||
    fail "globs2 has no *.j2d"
  if command -v gio >/dev/null; then
    mkdir "$work/typed"
    for pair in a.Jdt:application/x-tml-project b.JDT:application/x-tml-project \
      c.jdt:application/x-tml-project d.J2d:application/x-tmlsub-data \
      e.J2D:application/x-tmlsub-data; do
      file=$work/typed/${pair%%:*}
      printf 'x\r\n' >"$file"
      type=$(XDG_DATA_HOME="$work/share" XDG_DATA_DIRS="$work/share" \
        gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')
      [ "$type" = "${pair#*:}" ] || fail "${pair%%:*} is of the type \"$type\""
    done
  fi
else
  echo "install_test: update-mime-database is not installed: the file types are not checked"
fi
echo "install_test: installed, calculated through the links, nothing written into the installation"
