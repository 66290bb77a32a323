#!/usr/bin/env bash
# Lists every include that points up a floor and fails if there is one. Floors, lowest first:
# engine < quoveras < services < game < dialogs < screens < shell; desktop sits on the engine and
# only shell uses it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each floor, then the folders it may include besides its own.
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

folders=$(awk 'NF { print $1 }' <<<"$floors")
# shellcheck disable=SC2086 # one word per folder
grep -rnE '#include "[a-z]+/' --include='*.h' --include='*.cpp' --include='*.c' $folders |
    awk -v floors="$floors" '
        BEGIN {
            n = split(floors, lines, "\n")
            for (i = 1; i <= n; i++) {
                k = split(lines[i], word, " ")
                if (k == 0) continue
                known[word[1]] = 1
                for (j = 1; j <= k; j++) allowed[word[1], word[j]] = 1
            }
        }
        {
            split($0, path, "/")
            floor = path[1]
            match($0, /#include "[a-z]+\//)
            target = substr($0, RSTART + 10, RLENGTH - 11)
            if (!(target in known) || ((floor, target) in allowed)) next
            print $0 "  (" floor " may not include " target ")"
            upward++
        }
        END {
            if (upward) { print upward " includes point up a floor" > "/dev/stderr"; exit 1 }
            print "every include points down a floor"
        }'
