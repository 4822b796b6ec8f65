"""Plausible faults for tools/mutate.py: each one exact text replacement in one file.

An equivalent mutant, one no test can kill because behaviour does not change, stays out of the
list; for instance the scan ignoring the index its matching step returns only revisits the values
it consumed, none of which begins with "-", so it costs time and changes nothing else (the
instruction-count gate sees that one).

Keep this list in step with the code: a change that moves or rewrites a mutant's text makes the
check report it as stale, and the entry is then written anew for the new code. A new measured
form, platform service or peer brings its own entries.
"""


def mutant(name, file, old, new):
    return {"name": name, "file": file, "old": old, "new": new}


MUTANTS = [
    # The workload keywords and the forms derived from them.
    mutant("keyword-letter", "bench/workload_keywords.h",
           'L"add|rem|del|mov|set', 'L"add|rem|del|mox|set'),
    mutant("keyword-last-letter", "bench/workload_keywords.h", '|rot|sub"', '|rot|sob"'),
    mutant("keyword-count-one-short", "bench/workload_keywords.h",
           "  size_t count = 1;", "  size_t count = 0;"),
    mutant("array-count-one-short", "bench/match_steps.h",
           "op_words.data(), op_count)", "op_words.data(), op_count - 1)"),
    mutant("chain-branch-missing", "bench/match_steps.h",
           "std::make_index_sequence<op_count>()", "std::make_index_sequence<op_count - 1>()"),
    mutant("chain-prefix-compare", "bench/match_steps.h",
           "wcscmp(key, op_words[K]) == 0", "wcsncmp(key, op_words[K], 3) == 0"),
    mutant("fn-step-separator", "bench/match_steps.h",
           "kwsel_fn(key, op_list, kwsel_sep, chr_eq)", "kwsel_fn(key, op_list, L',', chr_eq)"),
    mutant("n-fn-step-length", "bench/match_steps.h",
           "kwsel_n_fn(key, wcslen(key), op_list", "kwsel_n_fn(key, wcslen(key) + 1, op_list"),
    mutant("scan-kwsel-through-fn", "bench/workloads.cpp",
           "  index_scan<kwsel_step>(argc, argv);", "  index_scan<kwsel_fn_step>(argc, argv);"),
    mutant("scan-n-fn-as-array", "bench/workloads.cpp",
           "  index_scan<kwsel_n_fn_step>(argc, argv);",
           "  index_scan<kwsel_a_fn_step>(argc, argv);"),

    # The dispatch scan.
    mutant("scan-skips-program-path", "bench/dispatch.h",
           "  for (int i = 0; i < argc; ++i) {\n    if (argv[i][0] != L'-') {",
           "  for (int i = 1; i < argc; ++i) {\n    if (argv[i][0] != L'-') {"),
    mutant("dispatch-signed-compare", "bench/dispatch.h",
           "if (static_cast<unsigned>(match) < op_count) {",
           "if (match < static_cast<int>(op_count)) {"),

    # Reading option values.
    mutant("values-base-0", "bench/option_values.cpp",
           "wcstol(text, nullptr, 10)", "wcstol(text, nullptr, 0)"),
    mutant("values-base-8", "bench/option_values.cpp",
           "wcstol(text, nullptr, 10)", "wcstol(text, nullptr, 8)"),
    mutant("values-saturate-wrong-end", "bench/option_values.cpp",
           "  if (value > INT32_MAX) {\n    return INT32_MAX;",
           "  if (value > INT32_MAX) {\n    return INT32_MIN;"),
    mutant("values-five-stored", "bench/option_values.cpp",
           "static_cast<uint32_t>(out->cnt) < static_cast<uint32_t>(opt_args_capacity)",
           "static_cast<uint32_t>(out->cnt) <= static_cast<uint32_t>(opt_args_capacity)"),
    mutant("values-unstored-not-consumed", "bench/option_values.cpp",
           "      ++out->cnt;\n    }\n    index = j;", "      ++out->cnt;\n      index = j;\n    }"),
    mutant("values-end-at-plus", "bench/option_values.cpp",
           "argv[j][0] != L'-'; ++j", "argv[j][0] != L'-' && argv[j][0] != L'+'; ++j"),

    # The benchmark's own options.
    mutant("options-repeat-into-loops", "bench/bench_options.cpp",
           "      case 1:\n        return fetch_opt_args(argc, argv, i, &opts->repeat);",
           "      case 1:\n        return fetch_opt_args(argc, argv, i, &opts->loops);"),
    mutant("options-order", "bench/bench_options.cpp",
           'L"loops|repeat|loop1', 'L"repeat|loops|loop1'),
    mutant("options-loop2-selects-kwsel", "bench/bench_options.cpp",
           "opts->sel |= sel_any | sel_tcscmp;", "opts->sel |= sel_any | sel_kwsel;"),

    # The runner.
    mutant("row-tcscmp-wired-to-n-fn", "bench/runner.cpp",
           'L"   _tcscmp = %lf ms\\r\\n", scan_tcscmp}', 'L"   _tcscmp = %lf ms\\r\\n", scan_kwsel_n_fn}'),
    mutant("row-kwsel-fn-wired-to-kwsel", "bench/runner.cpp",
           'L"  kwsel_fn = %lf ms\\r\\n", scan_kwsel_fn}', 'L"  kwsel_fn = %lf ms\\r\\n", scan_kwsel}'),
    mutant("runner-one-call-more", "bench/runner.cpp",
           "for (int32_t n = 0; n < loops; ++n)", "for (int32_t n = 0; n <= loops; ++n)"),
    mutant("ticks-high-half-factor", "bench/runner.cpp",
           "high * 4294967296.0 + low", "high * 4294967295.0 + low"),
    mutant("lost-report-passes", "bench/runner.cpp",
           "          error != 0 ? strerror(error) : \"write error\");\n  return 1;",
           "          error != 0 ? strerror(error) : \"write error\");\n  return 0;"),
    mutant("lost-report-unflushed", "bench/runner.cpp",
           "|| fflush(env.out) != 0 ||", "||"),

    # The list walker, inline and out of line.
    mutant("walk-nul-separator-unguarded", "kwsel/kwsel.h",
           "    if (sep == L'\\0') {\n      return kwsel_none;\n    }\n", ""),
    mutant("walk-index-not-advanced", "kwsel/kwsel.h",
           "    ++p;\n    ++k;\n    c = *p;", "    ++p;\n    c = *p;"),
    mutant("walk-whole-tokens-only", "kwsel/kwsel.h",
           "    if (*j == L'\\0') {\n      return k;",
           "    if (*j == L'\\0' && (c == sep || c == L'\\0')) {\n      return k;"),
    mutant("walk-skip-stops-early", "kwsel/kwsel.h",
           "    while (*p != sep) {\n      if (*p == L'\\0') {",
           "    while (*p != sep && *p != L's') {\n      if (*p == L'\\0') {"),
    mutant("fn-nul-separator-misses", "kwsel/kwsel.cpp",
           "return kwsel_walk(key, list, L'\\0', eq);", "return kwsel_none;"),
    mutant("n-fn-compares-token-end", "kwsel/kwsel.cpp",
           "eq_n(key, list + b, key_len)", "eq_n(key, list + p, key_len)"),
    mutant("n-fn-longer-tokens-too", "kwsel/kwsel.cpp",
           "if (p - b == key_len &&", "if (p - b >= key_len &&"),
    mutant("n-fn-trailing-separator-token", "kwsel/kwsel.cpp",
           "    ++k;\n    if (list[p] == L'\\0') {\n      return kwsel_none;\n    }\n", "    ++k;\n"),

    # The compiled form: its leading parts, its hash and its bounded reading of the key.
    mutant("ct-hash-ignores-last-character", "kwsel/kwsel_ct.h",
           "  uint32_t diff = c[longest];", "  uint32_t diff = 0;"),
    mutant("ct-whole-token-not-a-part", "kwsel/kwsel_ct.h",
           "for (size_t m = 0; m <= i - start && out.count < Parts; ++m) {",
           "for (size_t m = 0; m < i - start && out.count < Parts; ++m) {"),
    mutant("ct-collisions-allowed", "kwsel/kwsel_ct.h",
           "      if (filled[slot]) {", "      if (false) {"),
    mutant("ct-reads-one-short", "kwsel/kwsel_ct.h",
           "  for (; length <= longest; ++length) {", "  for (; length < longest; ++length) {"),
    mutant("ct-signed-code-units", "kwsel/kwsel_ct.h",
           "  return static_cast<uint32_t>(static_cast<unit<Char>>(c));",
           "  return static_cast<uint32_t>(c);"),
    mutant("ct-reads-past-terminator", "kwsel/kwsel_ct.h",
           "    if (c[length] == 0) {\n      break;\n    }\n", ""),

    # The facility's out-of-line forms and predicates.
    mutant("array-compares-one-more", "kwsel/kwsel.cpp",
           "wcsncmp(key, words[i], n) == 0", "wcsncmp(key, words[i], n + 1) == 0"),
    mutant("chr-eq-ordered", "kwsel/kwsel.cpp",
           "int chr_eq(wchar_t a, wchar_t b) {\n  return a == b;",
           "int chr_eq(wchar_t a, wchar_t b) {\n  return a <= b;"),
    mutant("str-eq-n-one-short", "kwsel/kwsel.cpp",
           "wcsncmp(a, b, n) == 0 ? 1 : 0", "wcsncmp(a, b, n - 1) == 0 ? 1 : 0"),

    # The POSIX platform.
    mutant("decode-base", "platform/posix.cpp",
           "constexpr wchar_t undecodable_base = 0xDC00;",
           "constexpr wchar_t undecodable_base = 0xDC80;"),
    mutant("signal-quit-not-restoring", "platform/posix.cpp",
           "{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}", "{SIGINT, SIGTERM, SIGHUP, SIGTSTP}"),
    mutant("signal-hup-not-restoring", "platform/posix.cpp",
           "{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}", "{SIGINT, SIGTERM, SIGQUIT, SIGTSTP}"),
    mutant("stop-not-handled", "platform/posix.cpp",
           "{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}", "{SIGINT, SIGTERM, SIGHUP, SIGQUIT}"),
    mutant("ignored-signal-taken-over", "platform/posix.cpp",
           "if (previous_actions[i].sa_handler != SIG_IGN) {", "if (true) {"),
    mutant("continue-stays-cooked", "platform/posix.cpp",
           "    tcsetattr(STDIN_FILENO, TCSANOW, &raw_terminal);\n", ""),
    mutant("interrupted-read-not-retried", "platform/posix.cpp",
           "} while (got < 0 && errno == EINTR);", "} while (got < 0 && errno == EAGAIN);"),
    mutant("key-read-takes-more", "platform/posix.cpp",
           "first_character(bytes, read_retrying(bytes, 1))",
           "first_character(bytes, read_retrying(bytes, sizeof bytes))"),
    mutant("key-wait-echoes", "platform/posix.cpp",
           "~static_cast<tcflag_t>(ICANON | ECHO)", "~static_cast<tcflag_t>(ICANON)"),
    mutant("counter-since-boot", "platform/posix.cpp",
           "  return clock_in_use() - counter_base;", "  return clock_in_use();"),
    mutant("counter-base-not-retaken", "platform/posix.cpp",
           "  counter_base = clock();\n", ""),

    # The suite's peers, each tested against the comparison chain.
    mutant("switch-arm-letter", "suite/peers.h",
           "return key[1] == L'd' && key[2] == L'd' ? 0", "return key[1] == L'd' && key[2] == L'e' ? 0"),
    mutant("switch-case-letter", "suite/peers.h", "        case L'g':", "        case L'h':"),
    mutant("switch-length-bound", "suite/peers.h",
           "while (len < 4 && key[len] != L'\\0')", "while (len < 3 && key[len] != L'\\0')"),
    mutant("gperf-narrowing-truncates", "suite/peers.h",
           "static_cast<uint32_t>(key[len]) > 0x7F", "static_cast<uint32_t>(key[len]) > 0xFFFF"),
    mutant("binary-search-upper-bound", "suite/peers.h",
           "return wcscmp(e.word, k) < 0;", "return wcscmp(e.word, k) <= 0;"),
    mutant("sorted-table-unsorted", "suite/peers.h",
           "std::wstring_view(entry.word) < std::wstring_view(sorted[j - 1].word)",
           "std::wstring_view(entry.word) > std::wstring_view(sorted[j - 1].word)"),
    mutant("gperf-keyword-letter", "suite/gperf_keywords.gperf", "\nmov, 3\n", "\nmox, 3\n"),
    mutant("flat-hash-map-three-characters", "suite/peers.h",
           "op_word_flat_map.find(std::wstring_view(key))",
           "op_word_flat_map.find(std::wstring_view(key, 3))"),
    # Read past the terminator, otherwise right: only the keys at a page's edge show it.
    mutant("binary-search-reads-past-terminator", "suite/peers.h",
           "wcscmp(hit->word, key) == 0 ? hit->index",
           "wmemcmp(hit->word, key, 4) == 0 ? hit->index"),

    # The re2c matchers' rules, derived from op_list; re2c_prefix is tested against the walker.
    mutant("re2c-prefix-no-empty-key", "suite/re2c_rules.cpp",
           "for (size_t len = 0; len <= word.size(); ++len)",
           "for (size_t len = 1; len <= word.size(); ++len)"),
    mutant("re2c-prefix-no-whole-keyword", "suite/re2c_rules.cpp",
           "for (size_t len = 0; len <= word.size(); ++len)",
           "for (size_t len = 0; len < word.size(); ++len)"),
    mutant("re2c-prefix-later-keyword-wins", "suite/re2c_rules.cpp",
           "  for (const rule& r : *rules) {\n    if (r.text == text) {\n      return;",
           "  for (rule& r : *rules) {\n    if (r.text == text) {\n"
           "      r.index = index;\n      return;"),
    mutant("re2c-signed-code-units", "suite/re2c_rules.cpp",
           "re2c:define:YYCTYPE = uint32_t;", "re2c:define:YYCTYPE = int32_t;"),

    # The varied stream's generator.
    mutant("stream-xorshift-shift", "suite/named_workloads.cpp", "x ^= x >> 17;", "x ^= x >> 15;"),
    mutant("stream-keeps-runner-options", "suite/named_workloads.cpp",
           "if (kwsel(key, opt_list) == kwsel_none) {", "if (kwsel(key, opt_list) != 99) {"),
    mutant("stream-changed-keyword-may-hit", "suite/named_workloads.cpp",
           "      if (is_op_word(key)) {\n        continue;\n      }\n", ""),
    mutant("stream-leading-part-may-be-whole", "suite/named_workloads.cpp",
           "random_below(state, static_cast<uint32_t>(len - 1))] = L'\\0';",
           "random_below(state, static_cast<uint32_t>(len))] = L'\\0';"),
]
