// The program's rows, defined once: each row's selection bit, its name, the option word that
// selects it, its result line and its workload. The runner runs and prints them in the table's
// order, the options parser takes its selectors from them, and everything that counts rows
// counts the table: a row is its bit and its line here, beside its workload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>  // size

#include "bench/workloads.h"

// Selection bits of bench_opts::sel: one bit for "something was selected", one bit per row.
enum bench_sel : uint32_t {
  sel_any = 1u << 0,     // some benchmark was selected on the command line
  sel_fn = 1u << 1,      // time scan_kwsel_fn
  sel_tcscmp = 1u << 2,  // time scan_tcscmp
  sel_kwsel = 1u << 3,   // time scan_kwsel
  sel_n_fn = 1u << 4,    // time scan_kwsel_n_fn
  sel_a_fn = 1u << 5,    // time scan_kwsel_a_fn
};

// One row of the runner's table.
struct bench_entry {
  uint32_t sel_bit;         // the bench_opts selection bit that enables it
  const char* name;         // the row's name, the label of its result line
  const wchar_t* selector;  // the option word that selects it, or no_selector
  const wchar_t* format;    // its result line, given the elapsed milliseconds
  bench_workload workload;
};

// The selector of a row that no option word selects: it runs only when nothing is selected. An
// empty word, not null: the parser reads the selectors in constant expressions.
constexpr const wchar_t* no_selector = L"";

// The rows in the order in which they run and print in every round. A constant of each
// translation unit that includes it, as the workload keywords are.
constexpr bench_entry bench_table[] = {
    {sel_fn, "kwsel_fn", L"loop1", L"  kwsel_fn = %lf ms\r\n", scan_kwsel_fn},
    {sel_tcscmp, "_tcscmp", L"loop2", L"   _tcscmp = %lf ms\r\n", scan_tcscmp},
    {sel_kwsel, "kwsel", L"loop3", L"     kwsel = %lf ms\r\n", scan_kwsel},
    {sel_n_fn, "kwsel_n_fn", L"loop4", L"kwsel_n_fn = %lf ms\r\n", scan_kwsel_n_fn},
    {sel_a_fn, "kwsel_a_fn", no_selector, L"kwsel_a_fn = %lf ms\r\n", scan_kwsel_a_fn},
};

constexpr size_t bench_row_count = std::size(bench_table);

// Every row's bit: what no selector on the command line selects.
constexpr uint32_t every_row_bit() {
  uint32_t bits = 0;
  for (const bench_entry& row : bench_table) {
    bits |= row.sel_bit;
  }
  return bits;
}

constexpr uint32_t sel_all_forms = every_row_bit();
