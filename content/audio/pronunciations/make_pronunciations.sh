#!/usr/bin/env bash
# Synthesises the pronunciation clips of the sample lessons with espeak-ng (an English voice,
# slightly slow for learners) and packs them into the app's sound archive, content/raw/pronunciations.zip.
# Needs espeak-ng, sox and the project's pack-sounds tool (built into the build folder given
# as the first argument, default ./build).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
pack="$build/tools/packsounds/pack-sounds"
[ -x "$pack" ] || { echo "pack-sounds not found at $pack (build the project first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/clips"
while IFS='|' read -r name text; do
  [ -n "$name" ] || continue
  espeak-ng -v en-us -s 135 -w "$work/raw.wav" "$text"
  # 22.05 kHz mono, trimmed silence, peak at -3 dBFS: small files that sound the same.
  sox "$work/raw.wav" -r 22050 -c 1 -b 16 "$work/clips/$name.wav" silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse norm -3
done < "$here/words.txt"
"$pack" "$here/../../raw/pronunciations.zip" "$work"/clips/*.wav
echo "wrote content/raw/pronunciations.zip"
