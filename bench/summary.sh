# shellcheck shell=bash
# Sourced by the benchmarks that report rounds: summary reads numbers, one a line, and
# prints "median min max".
summary() {
  sort -g | awk '{ v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%s %s %s\n", m, v[1], v[NR] }'
}
