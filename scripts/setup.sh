#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Kestrova needs.
# Safe to run again: it asks apt only for what is missing.
set -euo pipefail

packages=(
    # toolchain, the compiler cache that every build shares, and the faster linker
    cmake ninja-build g++ pkg-config ccache lld
    # libraries
    qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-tools-dev qt6-translations-l10n qcoro-qt6-dev
    # photo decoding beyond JPEG, PNG, BMP and GIF: WebP and TIFF
    qt6-image-formats-plugins
    libsqlite3-dev libhpdf-dev libbenchmark-dev libfontconfig-dev libzip-dev libssl-dev
    # tests: PDF inspection, a virtual display, screenshots, the fallback font for non-Latin text
    poppler-utils qpdf xvfb xauth imagemagick fonts-dejavu-core sqlite3
    # Chinese, Japanese and Korean glyphs (TrueType outlines, which the PDF writer can embed)
    fonts-wqy-zenhei
    # the accessibility test: the AT-SPI bus a screen reader reads, and its Python client
    at-spi2-core dbus python3-pyatspi
    # the Windows build: cross-compiler, the SDK's unpacking, wine to run the programs in the
    # tests, and the installer's maker
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev zstd
    wine wine64 fonts-wine nsis
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
