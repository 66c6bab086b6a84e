# shellcheck shell=bash
# The helpers of the fleet measurements (bench/fleet, bench/node_fleet),
# sourced by them: medians, ratios, the time of one run, its calls. The
# scripts that source this set input, sink and work.
# shellcheck disable=SC2154

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# Milliseconds of wall time of one run of "$@" with stdin from $input and
# stdout to the sink $sink (devnull, file or pipe).
run_ms() {
  local start end
  start=$(date +%s%N)
  case "$sink" in
    devnull) "$@" < "$input" > /dev/null ;;
    file) "$@" < "$input" > "$work/out" ;;
    pipe) "$@" < "$input" | cat > /dev/null ;;
  esac
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

# The reads of standard input and writes to standard output of one run of
# "$@" on $1, one line each: the call and its size.
calls() {
  local answers="$1"
  shift
  strace -o "$work/trace" -e trace=read,write -e signal=none -s 0 "$@" < "$answers" > /dev/null
  awk '/^(read\(0|write\(1),/ { sub(/\(.*, /, " "); sub(/\).*/, ""); print }' "$work/trace"
}
