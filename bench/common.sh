# shellcheck shell=bash
# Sourced by the benchmarks: checks of what they are given, and the summary of rounds.

# need_programs NAME FILE...: every FILE must be there and executable; NAME (the
# benchmark's) heads the message.
need_programs() {
  local name=$1 program
  shift
  for program; do
    [ -x "$program" ] || { echo "$name: $program not found" >&2; exit 2; }
  done
}

# need_counts NAME NUMBER...: every NUMBER must be a whole number above zero.
need_counts() {
  local name=$1 number
  shift
  for number; do
    [[ "$number" =~ ^[1-9][0-9]*$ ]] || { echo "$name: bad number '$number'" >&2; exit 2; }
  done
}

# summary reads numbers, one a line, and prints "median min max".
summary() {
  sort -g | awk '{ v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%s %s %s\n", m, v[1], v[NR] }'
}
