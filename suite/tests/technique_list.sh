# Sourced by the pipeline tests of kwsel_bench and kwsel_scaling, which define fail().
# check_technique_list PROGRAM DIR: PROGRAM's --list_techniques prints one line per technique,
# name, semantics and family, without running a benchmark, the baseline, the walker and the array
# form with the semantics and family they have; the techniques listed are those the benchmarks
# time, and no others; those that take letters in either case alone run on keys in either case.
check_technique_list() {
  local program=$1 dir=$2
  "$program" --list_techniques >"$dir/techniques.txt" 2>"$dir/list.err" ||
    fail "--list_techniques ended with $?"
  [ -s "$dir/list.err" ] && fail "--list_techniques wrote to stderr: $(cat "$dir/list.err")"
  local line
  for line in $'_tcscmp\twhole_word\tbaseline' $'kwsel\tleading_part\twalking_form' \
    $'kwsel_a_fn\tkeyword_begins_key\twalking_form' $'gperf\twhole_word\tpeer'; do
    grep -qxF "$line" "$dir/techniques.txt" || fail "not listed: $line"
  done
  grep -vqE $'^[a-z_0-9]+\t(leading_part|whole_word|keyword_begins_key|unique_abbreviation|leading_part_any_case|whole_word_any_case)\t(baseline|walking_form|compiled_form|peer)$' \
    "$dir/techniques.txt" &&
    fail "--list_techniques lines: $(cat "$dir/techniques.txt")"
  local benchmarked
  benchmarked=$("$program" --benchmark_list_tests=true | cut -d/ -f2 | sort -u)
  [ "$(cut -f1 "$dir/techniques.txt" | sort)" = "$benchmarked" ] ||
    fail "listed: $(cut -f1 "$dir/techniques.txt" | tr '\n' ' '); benchmarked: $benchmarked"
  # The keys in either case (match/T/stream_any_case, scaling_any_case/T/SET) are timed for the
  # techniques that take letters in either case, and for no other.
  local any_case_listed any_case_timed
  any_case_listed=$(awk -F'\t' '$2 ~ /_any_case$/ {print $1}' "$dir/techniques.txt" | sort)
  any_case_timed=$("$program" --benchmark_list_tests=true |
    awk -F/ '$1 ~ /_any_case$/ || $3 ~ /_any_case$/ {print $2}' | sort -u)
  [ -n "$any_case_listed" ] && [ "$any_case_listed" = "$any_case_timed" ] ||
    fail "any case: listed $(echo $any_case_listed); timed on keys in either case: $(echo $any_case_timed)"
}

# check_techniques_context JSON DIR: the JSON's context carries the list check_technique_list
# read into DIR, "name:semantics:family,...", so that what reads the file alone has it too.
check_techniques_context() {
  local json=$1 dir=$2 context
  context=$(tr '\t\n' ':,' <"$dir/techniques.txt")
  grep -qF "\"techniques\": \"${context%,}\"" "$json" ||
    fail "the JSON's technique list is not --list_techniques: $(grep '"techniques"' "$json")"
}
