#include "suite/named_workloads.h"

namespace {

// The usual command line: the runner's own options, then two keywords with values.
const wchar_t* const typical[] = {L"kwsel64", L"-loops", L"1000", L"-repeat", L"2", L"-loop3",
                                  L"-add",    L"1",      L"2",    L"-sub",    L"7"};

// The cheapest and the dearest hit for an ordered search, and misses that cost the chain all ten
// comparisons while sharing leading characters with keywords.
const wchar_t* const first_hit[] = {L"kwsel64", L"-add", L"1",    L"-add", L"2",
                                    L"-add",    L"3",    L"-add", L"4"};
const wchar_t* const last_hit[] = {L"kwsel64", L"-sub", L"1",    L"-sub", L"2",
                                   L"-sub",    L"3",    L"-sub", L"4"};
const wchar_t* const misses[] = {L"kwsel64", L"-adx", L"1",    L"-sux", L"2",
                                 L"-mox",    L"3",    L"-zzz", L"4"};

// Leading parts of keywords: the list walker dispatches them (to add, sub and set), the
// whole-word techniques skip them.
const wchar_t* const abbreviations[] = {L"kwsel64", L"-a", L"1", L"-su", L"2", L"-s", L"3"};

// 64 option words, 43 of them keywords, with 0 to 4 values each; the rest are misses and
// abbreviations.
const wchar_t* const long_mixed[] = {
    L"kwsel64", L"-add", L"310",  L"-rem", L"-adx", L"490",  L"158",   L"92",   L"-mov",  L"-set",
    L"-sux",    L"562",  L"939",  L"296",  L"-mul", L"-div", L"532",   L"-a",   L"368",   L"283",
    L"798",     L"176",  L"-sub", L"-add", L"219",  L"965",  L"-su",   L"-del", L"819",   L"278",
    L"-mov",    L"168",  L"-s",   L"296",  L"642",  L"-get", L"88",    L"865",  L"-mul",  L"345",
    L"687",     L"397",  L"518",  L"-zzz", L"182",  L"-rot", L"484",   L"-sub", L"91",    L"967",
    L"-addx",   L"860",  L"307",  L"7",    L"930",  L"-rem", L"586",   L"721",  L"-del",  L"868",
    L"783",     L"-ge",  L"199",  L"423",  L"433",  L"613",  L"-set",  L"441",  L"462",   L"-get",
    L"238",     L"-mo",  L"265",  L"832",  L"-div", L"-rot", L"-rotx", L"-add", L"641",   L"287",
    L"531",     L"-rem", L"663",  L"482",  L"717",  L"351",  L"-adx",  L"689",  L"-mov",  L"68",
    L"-set",    L"935",  L"207",  L"650",  L"-sux", L"282",  L"188",   L"364",  L"-mul",  L"764",
    L"602",     L"328",  L"-div", L"203",  L"926",  L"331",  L"103",   L"-a",   L"-sub",  L"284",
    L"-add",    L"630",  L"882",  L"243",  L"125",  L"-su",  L"957",   L"181",  L"-del",  L"470",
    L"26",      L"-mov", L"-s",   L"714",  L"84",   L"-get", L"752",   L"691",  L"-mul",  L"18",
    L"330",     L"-zzz", L"329",  L"989",  L"-rot", L"793",  L"-sub",  L"882",  L"965",   L"890",
    L"-addx",   L"696",  L"837",  L"79",   L"300",  L"-rem", L"196",   L"915",  L"454",   L"299",
    L"-del",    L"256",  L"-ge",  L"613",  L"984",  L"162",  L"-set",  L"586",  L"9",     L"-get",
    L"45",      L"465",  L"-mo",  L"373",  L"-div", L"297",  L"585",   L"-rot", L"-rotx", L"212",
    L"434",     L"938",  L"-add", L"116",  L"-rem", L"-adx", L"-mov"};

template <size_t n>
constexpr named_workload entry(const char* name, const wchar_t* const (&argv)[n]) {
  return named_workload{name, static_cast<int>(n), argv};
}

}  // namespace

const named_workload named_workloads[] = {
    entry("typical", typical),
    entry("first_hit", first_hit),
    entry("last_hit", last_hit),
    entry("misses", misses),
    entry("abbreviations", abbreviations),
    entry("long_mixed", long_mixed),
};
const size_t named_workload_count = sizeof named_workloads / sizeof named_workloads[0];

const named_key named_keys[] = {
    {"first", L"add"},
    {"last", L"sub"},
    {"miss", L"sux"},
    {"abbreviation", L"su"},
};
const size_t named_key_count = sizeof named_keys / sizeof named_keys[0];
