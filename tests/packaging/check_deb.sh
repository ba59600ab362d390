#!/usr/bin/env bash
# Checks a built Debian package: its file name, the control fields, the files a desktop install
# needs, and that the packaged programs run and report the package's version.
#   check_deb.sh <zhidu_VERSION_ARCH.deb>
set -euo pipefail
deb=$1
id=io.github.zhidu.Zhidu
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { dpkg-deb -f "$deb" "$1"; }

[[ $(field Package) == zhidu ]] || fail "package name '$(field Package)'"
version=$(field Version)
arch=$(field Architecture)
[[ $arch == "$(dpkg --print-architecture)" ]] || fail "architecture $arch"
[[ $(basename "$deb") == "zhidu_${version}_${arch}.deb" ]] || fail "file name $(basename "$deb")"
for name in Maintainer Section Description; do
    [[ -n $(field "$name") ]] || fail "no $name field"
done

# Depends as a list of package names, version constraints dropped.
depends=$(field Depends | tr ',|' '\n' | sed 's/(.*//; s/ //g')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6webenginewidgets6 libtesseract5 libxcb-keysyms1 fonts-noto-cjk \
    qt6-translations-l10n tesseract-ocr-chi-sim libquazip1-qt6-1 libpoppler-qt6-3 poppler-data; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done

# The input method plugin is recommended, never required: the window works without one.
recommends=$(field Recommends | tr ',|' '\n' | sed 's/(.*//; s/ //g')
grep -qx fcitx5-frontend-qt6 <<<"$recommends" || fail "Recommends lacks fcitx5-frontend-qt6: $(field Recommends)"
! grep -qx fcitx5-frontend-qt6 <<<"$depends" || fail "Depends requires the input method plugin"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in usr/bin/zhidu usr/bin/zhidu-cli usr/lib/zhidu/libzhidu_browser_view.so \
            usr/lib/zhidu/libzhidu_recognition.so usr/lib/zhidu/libzhidu_documents.so \
            usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
            usr/share/icons/hicolor/48x48/apps/$id.png usr/share/icons/hicolor/scalable/apps/$id.svg \
            usr/share/doc/zhidu/README.md usr/share/doc/zhidu/docs/使用说明.md \
            usr/share/doc/zhidu/docs/screenshot.png; do
    grep -qx "\./$path" <<<"$contents" || fail "the package lacks /$path"
done
# Nothing outside /usr (no build or scratch paths).
stray=$(grep -v '^\./$' <<<"$contents" | grep -v '^\./usr/' || true)
[[ -z $stray ]] || fail "files outside /usr: $stray"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for program in zhidu zhidu-cli; do
    out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version) || fail "packaged $program does not run"
    [[ $out == "$program $version" ]] || fail "packaged $program --version printed '$out', the package is $version"
done
echo "$(basename "$deb"): contents, Depends and Recommends complete ($(field Depends); $(field Recommends))"
