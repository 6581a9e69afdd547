# Sourced by the build scripts: the compiler cache (Debian's ccache, in its own folder outside
# the clone) must hold the objects of every build at once (Linux, Windows, both sanitizer
# builds), or each build pushes the others' objects out. A larger limit set by hand is kept.
if command -v ccache > /dev/null; then
    kestrova_cache_bytes=$(ccache --get-config max_size | numfmt --from=auto 2> /dev/null || echo 0)
    if ((kestrova_cache_bytes < 20 * 1000 * 1000 * 1000)); then
        ccache --max-size 20G > /dev/null
    fi
    unset kestrova_cache_bytes
fi
