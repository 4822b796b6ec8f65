#include "bench/bench_options.h"

#include <array>
#include <cstddef>

#include "bench/dispatch.h"
#include "bench/keyword_lists.h"  // list_token_count
#include "kwsel/kwsel.h"

namespace {

// The runner's own option words, which come first in the list.
constexpr wchar_t own_options[] = L"loops|repeat";
constexpr size_t own_option_count = list_token_count(own_options);

constexpr size_t word_length(const wchar_t* word) {
  size_t length = 0;
  while (word[length] != L'\0') {
    ++length;
  }
  return length;
}

constexpr size_t selector_count() {
  size_t count = 0;
  for (const bench_entry& row : bench_table) {
    count += row.selector[0] != L'\0';
  }
  return count;
}

// The list's size: the own words with their terminator, then a separator and each selector.
constexpr size_t option_list_size() {
  size_t size = std::size(own_options);
  for (const bench_entry& row : bench_table) {
    size += row.selector[0] != L'\0' ? 1 + word_length(row.selector) : 0;
  }
  return size;
}

// The own words, then every row's selector in the rows' order.
constexpr std::array<wchar_t, option_list_size()> option_list() {
  std::array<wchar_t, option_list_size()> list{};
  size_t next = 0;
  for (size_t i = 0; own_options[i] != L'\0'; ++i) {
    list[next++] = own_options[i];
  }
  for (const bench_entry& row : bench_table) {
    if (row.selector[0] != L'\0') {
      list[next++] = kwsel_sep;
      for (size_t i = 0; row.selector[i] != L'\0'; ++i) {
        list[next++] = row.selector[i];
      }
    }
  }
  return list;
}

// The bit of the row each selector selects, in the list's order of selectors.
constexpr std::array<uint32_t, selector_count()> selector_bits() {
  std::array<uint32_t, selector_count()> bits{};
  size_t next = 0;
  for (const bench_entry& row : bench_table) {
    if (row.selector[0] != L'\0') {
      bits[next++] = row.sel_bit;
    }
  }
  return bits;
}

constexpr std::array<wchar_t, option_list_size()> option_text = option_list();
constexpr std::array<uint32_t, selector_count()> selected_rows = selector_bits();

}  // namespace

const wchar_t* const opt_list = option_text.data();

bench_opts default_bench_opts() {
  bench_opts opts{};
  opts.loops.val[0] = 10000;
  opts.loops.cnt = 1;
  opts.repeat.val[0] = 5;
  opts.repeat.cnt = 1;
  return opts;
}

void parse_bench_opts(int argc, const wchar_t* const* argv, bench_opts* opts) {
  dispatch_scan(argc, argv, [&](int i, const wchar_t* key) {
    const unsigned word = static_cast<unsigned>(kwsel(key, opt_list));
    switch (word) {
      case 0:
        return fetch_opt_args(argc, argv, i, &opts->loops);
      case 1:
        return fetch_opt_args(argc, argv, i, &opts->repeat);
      default: {
        // A selector sets its row's bit; kwsel_none, negative, falls outside as a large
        // unsigned value.
        const size_t selector = word - own_option_count;
        if (selector < selected_rows.size()) {
          opts->sel |= sel_any | selected_rows[selector];
        }
        return i;
      }
    }
  });
}

void apply_bench_selection(bench_opts* opts) {
  if ((opts->sel & sel_any) == 0) {
    opts->sel |= sel_all_forms;
  }
}
