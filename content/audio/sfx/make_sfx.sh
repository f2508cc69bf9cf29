#!/bin/sh
# Synthesises the app's effect clips into this folder. They are generated, not
# recorded: change a recipe here and run the script again. Needs sox.
set -eu
cd "$(dirname "$0")"

RATE=44100
# -R: repeatable random numbers, so noise and dither come out the same on every run.
SOX="sox -R"

# tone LENGTH "SYNTH TONES" "EFFECTS": two synth tones squeezed into one channel, as a
# sox pipe. synth puts each tone on a channel of its own, hence the two-channel start.
tone() {
  echo "|$SOX -r $RATE -c 2 -n -c 1 -p synth $1 $2 $3"
}

# note FREQ LENGTH DELAY: a bell-like note (fundamental and a quiet octave) that dies
# away, starting DELAY seconds into the clip.
note() {
  octave=$(awk "BEGIN { print $1 * 2 }")
  decay=$(awk "BEGIN { print $2 * 0.85 }")
  tone "$2" "sine $1 sine $octave" "remix 1v0.8,2v0.2 fade q 0.004 $2 $decay pad $3"
}

# clip NAME INPUT...: mixes the inputs into NAME.wav, 16-bit mono with a -3 dBFS peak.
clip() {
  name=$1
  shift
  if [ $# -gt 1 ]; then set -- -m "$@"; fi
  $SOX "$@" -r $RATE -c 1 -b 16 "$name.wav" norm -3
}

# Rising C6 to G6.
clip correct "$(note 1046.5 0.2 0)" "$(note 1568 0.23 0.12)"

# A low, soft, falling buzz: two slightly detuned sawtooths with the edge filtered off.
clip wrong "$(tone 0.35 "sawtooth 196:131 sawtooth 197:132" \
  "remix 1v0.5,2v0.5 lowpass 700 lowpass 900 fade h 0.015 0.35 0.15")"

# Pops: a quick upward sweep to pick up; a slower, lower, duller sweep down to put down.
clip item_grab "$(tone 0.07 "sine 350:900 sine 700:1800" \
  "remix 1v0.85,2v0.15 fade q 0.003 0.07 0.05")"
clip item_leave "$(tone 0.08 "sine 650:240 sine 652:241" \
  "remix 1v0.5,2v0.5 lowpass 1800 fade q 0.008 0.08 0.06")"

# A soft scratch: band-limited noise with a fast flutter.
clip line_pull "$(tone 0.12 "pinknoise pinknoise" \
  "remix 1v0.5,2v0.5 band 2500 1200 tremolo 55 50 fade q 0.004 0.12 0.08")"

# A short bright tone with a hard start.
clip item_select "$(tone 0.08 "sine 1320 sine 2640" \
  "remix 1v0.85,2v0.15 fade q 0.002 0.08 0.06")"

# A very short click: a falling blip with a little noise on the attack.
clip ui_click "$(tone 0.025 "sine 2000:1200 pinknoise" \
  "remix 1v0.75,2v0.25 highpass 400 fade q 0.001 0.025 0.02")"

# A whoosh: noise swelling and fading, with a rising tone under it.
clip auto_drag "$(tone 0.3 "pinknoise sine 300:700" \
  "remix 1v0.7,2v0.3 band 1200 900 fade h 0.1 0.3 0.16")"

# C6, E6, G6, each note ringing into the next.
clip auto_correct "$(note 1046.5 0.25 0)" "$(note 1318.5 0.25 0.1)" "$(note 1568 0.3 0.2)"
