#!/usr/bin/env bash
# Prints, after CTest's own lines, how many cases of each suite ran, how many
# skipped and why: CTest registers each suite as one test, so a suite whose
# cases skip (the corpus suites on a machine without the corpus) shows there
# as passed. Reads the result files the suites write (test-results/ in the
# build folder). Fails when a case failed, even one that also skipped, or
# when a suite left no results (it did not finish).
#   scripts/test-summary.sh BUILD-DIR
set -euo pipefail

dir=$1
results="$dir/test-results"
mapfile -t suites < <(ctest --test-dir "$dir" -N | sed -n 's/^ *Test *#[0-9]*: //p')

status=0
echo "== cases skipped, by suite: $dir =="
for suite in "${suites[@]}"; do
    file="$results/$suite.xml"
    if [ ! -f "$file" ]; then
        echo "$suite: no results (the suite did not finish)"
        status=1
        continue
    fi
    # One case per <testcase>: failed when it holds a <failure> (whatever
    # else it holds), skipped when it holds only a <skipped>. A skip's
    # reason is its message less the "file:line" line in front.
    awk -v suite="$suite" '
        function unescape(text) {
            gsub(/&#x0A;/, " ", text); gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text)
            gsub(/&quot;/, "\"", text); gsub(/&apos;/, "'\''", text); gsub(/&amp;/, "\\&", text)
            return text
        }
        function end_case() {
            if (!open) return
            if (failed) failures++
            else if (skipped) { skips++; if (!(reason in count)) order[++reasons] = reason; count[reason]++ }
            open = 0
        }
        /<testcase / { end_case(); cases++; open = 1; failed = 0; skipped = 0; if (/\/>[ \t]*$/) end_case() }
        /<failure / { failed = 1 }
        /<skipped / {
            skipped = 1
            reason = $0
            sub(/.*<skipped message="/, "", reason); sub(/".*/, "", reason)
            sub(/^[^&]*&#x0A;/, "", reason)
            reason = unescape(reason)
            if (reason == "") reason = "no reason given"
        }
        /<\/testcase>/ { end_case() }
        END {
            end_case()
            line = sprintf("%s: %d cases, %d skipped", suite, cases, skips)
            if (failures) line = line sprintf(", %d FAILED", failures)
            print line
            for (i = 1; i <= reasons; i++) printf "    %d skipped: %s\n", count[order[i]], order[i]
            exit failures ? 1 : 0
        }' "$file" || status=1
done
exit $status
