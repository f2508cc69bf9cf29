#!/usr/bin/env bash
# Runs wordlist-convert on every fixture:
#   from-nrbf X.nrbf -> X.json must equal the fixture's expected X.nrbf.json byte for byte;
#   X.json -> to-nrbf -> from-nrbf -> .json, and X.csv -> to-nrbf -> from-nrbf -> .json, must too;
#   a fixture whose expected result is "nothing" must exit with status 3 and write nothing.
# usage: convert_fixtures_test.sh TOOL FIXTURE_DIR WORK_DIR
set -u
tool=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
passed=0 failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
for nrbf in "$fixtures"/*.nrbf; do
  name=$(basename "$nrbf" .nrbf)
  expected="$nrbf.json"
  if [ "$(cat "$expected")" = '"nothing"' ]; then
    "$tool" from-nrbf "$nrbf" "$work/$name.json" 2>/dev/null
    status=$?
    if [ $status -ne 3 ] || [ -e "$work/$name.json" ]; then fail "$name: expected status 3 and no output, got $status"; else passed=$((passed + 1)); fi
    continue
  fi
  if ! "$tool" from-nrbf "$nrbf" "$work/$name.json" 2>/dev/null; then fail "$name: from-nrbf json"; continue; fi
  if cmp -s "$work/$name.json" "$expected"; then passed=$((passed + 1)); else fail "$name: JSON differs from $expected"; fi
  "$tool" from-nrbf "$nrbf" "$work/$name.csv" 2>/dev/null || { fail "$name: from-nrbf csv"; continue; }
  for via in json csv; do
    "$tool" to-nrbf "$work/$name.$via" "$work/$name.$via.nrbf" 2>/dev/null || { fail "$name: to-nrbf $via"; continue; }
    "$tool" from-nrbf "$work/$name.$via.nrbf" "$work/$name.$via.back.json" 2>/dev/null || { fail "$name: from-nrbf after $via"; continue; }
    if cmp -s "$work/$name.$via.back.json" "$expected"; then passed=$((passed + 1)); else fail "$name: round trip through $via differs"; fi
  done
done
# Malformed input: a truncated stream is a read error (status 2), with the offset in the message.
head -c 100 "$fixtures/dev-basic.nrbf" > "$work/truncated.nrbf"
msg=$("$tool" from-nrbf "$work/truncated.nrbf" "$work/truncated.json" 2>&1)
if [ $? -eq 2 ] && [[ "$msg" == *"offset"* ]] && [ ! -e "$work/truncated.json" ]; then passed=$((passed + 1)); else fail "truncated stream: $msg"; fi
# A bad CSV row is reported with file:line.
printf 'englishWord,arabicWord,englishExample,arabicExample,spriteName,word_SoundClipName,example_SoundClipName\r\na,b,c,d,e,f,g\r\nonly,three,cells\r\n' > "$work/bad.csv"
msg=$("$tool" to-nrbf "$work/bad.csv" "$work/bad.nrbf" 2>&1)
if [ $? -eq 2 ] && [[ "$msg" == *"bad.csv:3: row has 3 cells"* ]] && [ ! -e "$work/bad.nrbf" ]; then passed=$((passed + 1)); else fail "bad csv: $msg"; fi
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
