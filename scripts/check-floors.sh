#!/usr/bin/env bash
# Fails when an object of the build read a header from a floor above its own. It reads what the
# compiler recorded in ninja's dependency log, so every spelling of an include counts: a relative
# path, angle brackets, or a header reached through another.
# Floors, lowest first: engine < quoveras < services < game < dialogs < screens < shell; desktop sits
# on the engine and only shell uses it. Usage: check-floors.sh [BUILD_DIR] (default build/).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)

# Each floor, then the folders it may read besides its own.
floors='
engine
desktop engine
quoveras engine
services engine quoveras
game engine quoveras services
dialogs engine quoveras services game
screens engine quoveras services game dialogs
shell engine quoveras services game dialogs screens desktop
'

[ -f "$build_dir/build.ninja" ] || { echo "$build_dir is not a Ninja build" >&2; exit 1; }
# Every object, then the files it read, one a line with a leading space.
objects=$(ninja -C "$build_dir" -t deps | awk '/^[^ ]/ { sub(/: #deps.*/, ""); print; next } NF { print " " $1 }')
[ -n "$objects" ] || { echo "no dependency record in $build_dir: build it first" >&2; exit 1; }

awk -v floors="$floors" -v source="$source_dir/" -v build="$build_dir/" '
    BEGIN {
        n = split(floors, lines, "\n")
        for (i = 1; i <= n; i++) {
            k = split(lines[i], word, " ")
            if (k == 0) continue
            known[word[1]] = 1
            for (j = 1; j <= k; j++) allowed[word[1], word[j]] = 1
        }
    }
    # "a/b/../c" to "a/c"; a relative path is taken from the build folder.
    function normal(path,    parts, n, i, out, depth) {
        if (path !~ /^\//) path = build path
        n = split(path, parts, "/")
        depth = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "" || parts[i] == ".") continue
            if (parts[i] == "..") { if (depth > 0) depth--; continue }
            out[++depth] = parts[i]
        }
        path = ""
        for (i = 1; i <= depth; i++) path = path "/" out[i]
        return path
    }
    # The floor an object is built for, from its target: a layer, a test program of a layer
    # (test_game), a fuzz target (game) or anything else above the layers (the program, the e2e tests,
    # the benchmarks).
    function floorOf(object,    target) {
        if (!match(object, /CMakeFiles\/[^\/]+\.dir\//)) return "shell"
        target = substr(object, RSTART + 11, RLENGTH - 16)
        sub(/^test_/, "", target)
        if (target in known) return target
        if (target ~ /^fuzz_/) return "game"
        return "shell"
    }
    /^[^ ]/ { object = $0; floor = floorOf(object); next }
    {
        file = normal(substr($0, 2))
        if (index(file, source) != 1) next
        folder = substr(file, length(source) + 1)
        sub(/\/.*/, "", folder)
        if (!(folder in known) || ((floor, folder) in allowed)) next
        relative = substr(file, length(source) + 1)
        if (seen[object, relative]++) next
        print object ": " relative "  (" floor " may not read " folder ")"
        upward++
    }
    END {
        if (upward) { print upward " headers read from a floor above" > "/dev/stderr"; exit 1 }
        print "every object reads its own floor and those below"
    }' <<<"$objects"
