#!/bin/sh
# Runs the rig-tuning search in JOBS processes (default 4); every candidate's line goes to ALL_LINES
# (default build/tune_walk.txt), and the best twenty are printed.
#   tools/tune_walk.sh [CANDIDATES_PER_PROCESS] [SCALE] [BASE_NUMBERS] [FIRST_SEED] [ALL_LINES]
# Each line: score, goals met, the tuning's numbers (for --base), every script's figures.
set -eu
cd "$(dirname "$0")/.."
n=${1:-20}
scale=${2:-0.3}
base=${3:-}
first=${4:-1}
all=${5:-build/tune_walk.txt}
out=$(mktemp -d)
for i in $(seq 0 $((${JOBS:-4} - 1))); do
  seed=$((first + i))
  if [ -n "$base" ]; then
    build/tune_walk --candidates "$n" --seed "$seed" --scale "$scale" --base "$base" > "$out/$seed.txt" &
  else
    build/tune_walk --candidates "$n" --seed "$seed" --scale "$scale" > "$out/$seed.txt" &
  fi
done
wait
cat "$out"/*.txt | sort -t' ' -k2,2nr > "$all"
head -20 "$all"
rm -rf "$out"
