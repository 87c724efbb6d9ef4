#!/usr/bin/env bash
# Unpacks the Debian source packages the browser build compiles for itself (Recast/Detour, dear-imgui) into
# $1 (default build-web/third_party). apt reads a private copy of this machine's own package sources, turned
# into source entries, with its lists and downloads in that folder too: the machine's apt configuration is
# never touched and nothing lands in the repository.
set -euo pipefail
out=${1:-build-web/third_party}
packages=(recastnavigation imgui)

mkdir -p "$out"
out=$(cd "$out" && pwd)
done_all=1
for p in "${packages[@]}"; do [ -f "$out/$p.done" ] || done_all=0; done
[ "$done_all" = 1 ] && exit 0

apt_dir=$out/apt
rm -rf "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
: > "$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")
echo "web: reading the source package lists (private to $apt_dir)"
apt-get "${apt_opts[@]}" -qq update
for p in "${packages[@]}"; do
    [ -f "$out/$p.done" ] && continue
    rm -rf "${out:?}/$p" "$out/$p-src"
    mkdir -p "$out/$p-src"
    echo "web: fetching the source package $p"
    (cd "$out/$p-src" && apt-get "${apt_opts[@]}" -qq source "$p" >/dev/null)
    dir=$(find "$out/$p-src" -mindepth 1 -maxdepth 1 -type d | head -1)
    [ -n "$dir" ] || { echo "web: the source package $p did not unpack" >&2; exit 1; }
    mv "$dir" "$out/$p"
    rm -rf "$out/$p-src"
    touch "$out/$p.done"
done
rm -rf "$apt_dir"
