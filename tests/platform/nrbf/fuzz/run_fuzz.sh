#!/usr/bin/env bash
# Runs the NRBF fuzzer: run_fuzz.sh FUZZER SEED_DIR CORPUS_DIR [SECONDS [JOBS]]
# New inputs go to CORPUS_DIR (kept between runs); crashes to CORPUS_DIR/../crashes; with
# JOBS > 1, each job's log to CORPUS_DIR/../fuzz-N.log. SECONDS is per job.
set -euo pipefail
abs() { mkdir -p "$1" && cd "$1" && pwd; }
fuzzer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
seeds=$(abs "$2") corpus=$(abs "$3") seconds=${4:-60} jobs=${5:-1}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(dirname "$corpus")
mkdir -p "$work/crashes"
cd "$work"
args=(-max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 -dict="$here/nrbf.dict"
      -artifact_prefix="$work/crashes/" -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then args+=(-jobs="$jobs" -workers="$jobs"); fi
exec "$fuzzer" "${args[@]}" "$corpus" "$seeds"
