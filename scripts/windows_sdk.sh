#!/usr/bin/env bash
# Unpacks the Windows SDK (Qt for Windows and the libraries, cross-built with mingw-w64) from
# ../shared/windows-sdk to /tmp/winsdk, where its CMake files expect it. Does nothing when the
# same archive is unpacked there already; unpacks it again when the archive has changed.
#
# Also fetches libharu's source from Debian (its source package, by apt, into
# /tmp/winsdk/src/libharu): our PDF writer uses libharu functions that the SDK's DLL does not
# export, so the Windows build compiles libharu into the programs itself.
#
#   windows_sdk.sh [SDK folder]     (default: ../shared/windows-sdk beside the clone)
set -euo pipefail
cd "$(dirname "$0")/.."

source_dir=${1:-../shared/windows-sdk}
target=/tmp/winsdk
archive=$source_dir/winsdk-prefix.tar.zst

if [ ! -f "$archive" ] || [ ! -f "$source_dir/winsdk-prefix.tar.zst.sha256" ]; then
    echo "The Windows SDK is missing: $archive was not found." >&2
    echo "The Windows build needs it; see the README's section on Windows." >&2
    exit 1
fi

# libharu 2.3.0, the version of the SDK's headers, from Debian's source package. A source list
# of our own, with lists and downloads kept apart from the system's, leaves apt's own state as
# it was. Only the upstream tarball is needed (the mirror may lack Debian's patch archive);
# apt checks it against the package's description.
fetch_libharu_source() {
    local folder=$target/src/libharu
    [ -f "$folder/src/hpdf_doc.c" ] && return 0
    local apt=$target/apt
    mkdir -p "$apt/lists/partial" "$apt/download" "$target/src"
    echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=-"
        -o "Dir::State::Lists=$apt/lists" -o "APT::Sandbox::User=root")
    apt-get "${options[@]}" update >"$apt/update.log" 2>&1 ||
        { cat "$apt/update.log" >&2; echo "Cannot read Debian's source lists." >&2; exit 1; }
    (cd "$apt/download" && apt-get "${options[@]}" source --download-only libharu=2.3.0+dfsg-1         >"$apt/source.log" 2>&1) || true
    local tarball=$apt/download/libharu_2.3.0+dfsg.orig.tar.xz
    if [ ! -f "$tarball" ]; then
        cat "$apt/source.log" >&2
        echo "Cannot fetch libharu's source from Debian." >&2
        exit 1
    fi
    rm -rf "$folder" && mkdir -p "$folder"
    tar -xf "$tarball" -C "$folder" --strip-components=1
}

expected=$(cut -d' ' -f1 "$source_dir/winsdk-prefix.tar.zst.sha256")
if [ -f "$target/.unpacked-sha256" ] && [ "$(cat "$target/.unpacked-sha256")" = "$expected" ] &&
    [ -d "$target/prefix" ]; then
    fetch_libharu_source
    exit 0
fi

actual=$(sha256sum "$archive" | cut -d' ' -f1)
if [ "$actual" != "$expected" ]; then
    echo "The Windows SDK archive $archive does not match its checksum." >&2
    exit 1
fi

echo "Unpacking the Windows SDK into $target"
rm -rf "$target/prefix" "$target/.unpacked-sha256"
mkdir -p "$target"
tar --zstd -xf "$archive" -C "$target"
cp "$source_dir/toolchain-mingw64-posix.cmake" "$target/"
echo "$expected" >"$target/.unpacked-sha256"
fetch_libharu_source
