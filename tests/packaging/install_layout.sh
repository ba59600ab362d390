#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop expects: the programs,
# the web view and recognition modules where the installed programs find them, a valid menu entry
# and AppStream metadata that name each other and an installed icon, and the user's guide the help
# names.
#   install_layout.sh <build dir> <version> <module probe> <stand-in module> <question picture>
set -euo pipefail
build=$1
version=$2
probe=$3
stand_in=$4
question_picture=$5
id=io.github.zhidu.Zhidu
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
module=lib/zhidu/$(basename "$stand_in")
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml

for file in bin/zhidu bin/zhidu-cli; do
    [[ -x $prefix/$file ]] || fail "$file is not installed"
done
[[ -f $prefix/$module ]] || fail "$module is not installed"
for size in 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ -f $icon ]] || fail "no ${size}x${size} icon"
    [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "the ${size}x${size} icon has another size"
done
[[ -f $prefix/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
appstreamcli validate --no-net "$metainfo" >/dev/null || { appstreamcli validate --no-net "$metainfo"; fail "appstreamcli rejects the metainfo"; }
grep -qx "Exec=zhidu" "$desktop" || fail "the menu entry does not start zhidu"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry does not name the installed icon $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[[ $newest == "$version" ]] || fail "the newest release in the metainfo is $newest, the project is $version"

out=$(env -u DISPLAY "$prefix/bin/zhidu" --version) || fail "the installed zhidu does not run"
[[ $out == "zhidu $version" ]] || fail "the installed zhidu --version printed '$out'"

# The guide the help names is installed, with every picture it shows.
guide=$(env -u DISPLAY "$prefix/bin/zhidu" --help | grep -A1 -F "user's guide" | tail -n 1 | sed 's/^  //')
[[ $guide == "$prefix/share/doc/zhidu/docs/使用说明.md" && -f $guide ]] || fail "the installed help names the guide '$guide'"
for picture in $(grep -o '([^)]*\.png)' "$guide" | tr -d '()'); do
    [[ -f $(dirname "$guide")/$picture ]] || fail "the guide shows $picture, which is not installed"
done
for picture in $(grep -o '(docs/[^)]*\.png)' "$prefix/share/doc/zhidu/README.md" | tr -d '()'); do
    [[ -f $prefix/share/doc/zhidu/$picture ]] || fail "the README shows $picture, which is not installed"
done

# Installed, the window loads the module from lib/zhidu/ beside bin/, ahead of the build tree's.
cp "$probe" "$prefix/bin/"
cp "$stand_in" "$prefix/$module"
out=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/$(basename "$probe")" 2>"$prefix/probe.log") ||
    fail "the module probe failed: $(cat "$prefix/probe.log")"
[[ $out == "stand-in view" ]] || fail "the installed window did not load $module (got '$out')"

# A copy of the program elsewhere, with no module beside it, loads none: no path from the build
# (the build tree's module included) is ever tried.
alone=$(mktemp -d)
trap 'rm -rf "$prefix" "$alone"' EXIT
cp "$probe" "$alone/"
out=$(QT_QPA_PLATFORM=offscreen "$alone/$(basename "$probe")" 2>"$alone/probe.log") ||
    fail "the copied module probe failed: $(cat "$alone/probe.log")"
[[ $out == "no view" ]] || fail "a copied program loaded a module from outside its own places (got '$out')"
grep -q "cannot open shared object file" "$alone/probe.log" ||
    fail "a module that could not be loaded was not named with the loader's reason: $(cat "$alone/probe.log")"

# The installed command-line tool reads a picture with the recognition module of lib/zhidu/.
"$prefix/bin/zhidu-cli" ocr "$question_picture" >"$prefix/ocr.log" 2>&1 ||
    fail "the installed zhidu-cli could not read a picture: $(cat "$prefix/ocr.log")"
echo "installed tree complete, metadata valid, modules found in lib/zhidu/ and nowhere else"
