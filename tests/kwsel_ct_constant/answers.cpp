// kwsel_ct's answers as constant expressions, under every rule and in every key form, and the
// list check: compiled when the tests run (syntax only), so that a wrong answer fails this test
// rather than the build.
#include <string_view>

#include "kwsel/kwsel_ct.h"

namespace {

constexpr char ops[] = "add|rem|del|mov|set|get|mul|div|rot|sub";
constexpr char16_t ops16[] = u"add|rem|del|mov|set|get|mul|div|rot|sub";
constexpr char32_t ops32[] = U"add|rem|del|mov|set|get|mul|div|rot|sub";
constexpr char one[] = "only";
// Two tokens whose packed words a plain sum of words cannot tell apart.
constexpr char top_pair[] = "aaaaaaaaaaaaaaan|aaaaaaabaaaaaaaa";
constexpr char mistakes[] = "add|list|add|lis";
constexpr char duplicate[] = "ab|ab|a";
constexpr char empty_token[] = "a||b";
constexpr const char* pointer = ops;
// Arrays not declared constexpr: no lists, the const one with either compiler.
char writable[] = "add|sub";
const char read_only[] = "add|sub";

// The first token the key leads, in the three key forms.
static_assert(kwsel_ct<ops>("sub") == 9);
static_assert(kwsel_ct<ops>("r") == 1);
static_assert(kwsel_ct<ops>("") == 0);
static_assert(kwsel_ct<ops>("subs") == kwsel_none);
static_assert(kwsel_ct<ops>("subx", 3) == 9);
static_assert(kwsel_ct<ops>(std::string_view("ro")) == 8);
static_assert(kwsel_ct<ops16>(u"div") == 7);
static_assert(kwsel_ct<ops32>(U"mo", 2) == 3);
static_assert(kwsel_ct<top_pair>("aaaaaaabaaaaaaaa") == 1);
static_assert(kwsel_ct<top_pair>("aaaaaaaaaaaaaaan") == 0);

// Unique abbreviations.
static_assert(kwsel_ct<ops, kwsel_unique>("r") == kwsel_ambiguous);
static_assert(kwsel_ct<ops, kwsel_unique>("ro") == 8);
static_assert(kwsel_ct<ops, kwsel_unique>("") == kwsel_ambiguous);
static_assert(kwsel_ct<ops, kwsel_unique>("x") == kwsel_none);
static_assert(kwsel_ct<one, kwsel_unique>("") == 0);
static_assert(kwsel_ct<duplicate, kwsel_unique>("a") == 2);
static_assert(kwsel_ct<empty_token, kwsel_unique>("") == 1);
static_assert(kwsel_ct<ops16, kwsel_unique>(u"m", 1) == kwsel_ambiguous);

// ASCII case folded, alone and with unique abbreviations.
static_assert(kwsel_ct<ops, kwsel_fold_case>("SUB") == 9);
static_assert(kwsel_ct<ops, kwsel_fold_case>("R") == 1);
static_assert(kwsel_ct<ops, kwsel_fold_case>("Ro") == 8);
static_assert(kwsel_ct<ops32, kwsel_fold_case>(std::u32string_view(U"dIv")) == 7);
static_assert(kwsel_ct<ops, kwsel_unique | kwsel_fold_case>("R") == kwsel_ambiguous);
static_assert(kwsel_ct<ops, kwsel_unique | kwsel_fold_case>("RO") == 8);

// Whole words, alone and with ASCII case folded: a leading part that is no token selects nothing.
static_assert(kwsel_ct<ops, kwsel_exact>("sub") == 9);
static_assert(kwsel_ct<ops, kwsel_exact>("su") == kwsel_none);
static_assert(kwsel_ct<ops, kwsel_exact>("") == kwsel_none);
static_assert(kwsel_ct<ops, kwsel_exact>("subx", 3) == 9);
static_assert(kwsel_ct<ops, kwsel_exact>(std::string_view("ro")) == kwsel_none);
static_assert(kwsel_ct<ops16, kwsel_exact>(u"div") == 7);
static_assert(kwsel_ct<ops32, kwsel_exact | kwsel_fold_case>(U"MoV", 3) == 3);
static_assert(kwsel_ct<ops, kwsel_exact | kwsel_fold_case>(std::string_view("GET")) == 5);
static_assert(kwsel_ct<one, kwsel_exact>("onl") == kwsel_none);
static_assert(kwsel_ct<duplicate, kwsel_exact>("a") == 2);
static_assert(kwsel_ct<empty_token, kwsel_exact>("") == 1);
static_assert(kwsel_ct<top_pair, kwsel_exact>("aaaaaaabaaaaaaaa") == 1);
static_assert(kwsel_ct<top_pair, kwsel_exact>("aaaaaaabaaaaaaa") == kwsel_none);

// The list check, and the checked spelling on a clean list.
static_assert(kwsel_ct_unselectable<ops> == -1);
static_assert(kwsel_ct_unselectable<mistakes> == 2);
static_assert(kwsel_ct_unselectable<mistakes, kwsel_unique> == 2);
static_assert(kwsel_ct_unselectable<duplicate> == 1);
static_assert(kwsel_ct_unselectable<empty_token> == 1);
static_assert(kwsel_ct_unselectable<empty_token, kwsel_unique> == -1);
static_assert(kwsel_ct_checked<ops, kwsel_unique>("su") == 9);
static_assert(kwsel_ct_unselectable<mistakes, kwsel_exact> == 2);
static_assert(kwsel_ct_unselectable<duplicate, kwsel_exact> == 1);
static_assert(kwsel_ct_unselectable<empty_token, kwsel_exact> == -1);
static_assert(kwsel_ct_checked<ops, kwsel_exact>("mul") == 6);

// Whether it compiles, of lists and of what is no list.
static_assert(kwsel_ct_fits<top_pair>);
static_assert(!kwsel_ct_fits<pointer>);
static_assert(!kwsel_ct_fits<writable>);
static_assert(!kwsel_ct_fits<read_only>);

// A list of block scope is a template argument once it is static: constexpr alone leaves it on
// the stack, with no address known while compiling.
[[maybe_unused]] void block_scope_list() {
  static constexpr char local[] = "add|sub";
  static_assert(kwsel_ct<local>("s") == 1);
  static_assert(kwsel_ct<local, kwsel_exact>("add") == 0);
}

// The keywords' names: how many, the one at an index, the ones a key could mean, the index of one.
constexpr char commands[] = "checkout|cherry|cherry-pick|commit|Clone";
constexpr wchar_t commands_wide[] = L"checkout|cherry|cherry-pick|commit|Clone";
constexpr char trailing[] = "add|";
constexpr char leading[] = "|add";
constexpr char nothing[] = "";
constexpr char cased[] = "Add|add|ADD|addx";
static_assert(kwsel_ct_count<commands> == 5);
static_assert(kwsel_ct_count<commands_wide> == 5);
static_assert(kwsel_ct_count<ops16> == 10);
static_assert(kwsel_ct_count<empty_token> == 3);
static_assert(kwsel_ct_count<trailing> == 1);
static_assert(kwsel_ct_count<leading> == 2);
static_assert(kwsel_ct_count<nothing> == 0);
static_assert(kwsel_ct_keyword<commands>(0) == "checkout");
static_assert(kwsel_ct_keyword<commands>(2) == "cherry-pick");
static_assert(kwsel_ct_keyword<commands>(4) == "Clone");
static_assert(kwsel_ct_keyword<commands>(5).empty());
static_assert(kwsel_ct_keyword<commands>(kwsel_none).empty());
static_assert(kwsel_ct_keyword<commands>(kwsel_ambiguous).empty());
static_assert(kwsel_ct_keyword<commands_wide>(3) == L"commit");
static_assert(kwsel_ct_keyword<ops16>(0) == u"add");
static_assert(kwsel_ct_keyword<ops32>(9) == U"sub");
static_assert(kwsel_ct_keyword<empty_token>(1).empty() && kwsel_ct_keyword<empty_token>(2) == "b");
static_assert(kwsel_ct_keyword<trailing>(0) == "add" && kwsel_ct_keyword<trailing>(1).empty());
static_assert(kwsel_ct_keyword<leading>(0).empty() && kwsel_ct_keyword<leading>(1) == "add");
static_assert(kwsel_ct_keyword<nothing>(0).empty());
// A view of the list's own characters, not a copy.
static_assert(kwsel_ct_keyword<commands>(1).data() == commands + 9);
static_assert(kwsel_ct_index<commands>("checkout") == 0);
static_assert(kwsel_ct_index<commands>("Clone") == 4);
static_assert(kwsel_ct_index<commands_wide>(L"cherry-pick") == 2);
static_assert(kwsel_ct_index<ops16>(u"sub") == 9);
static_assert(kwsel_ct_index<ops32>(U"add") == 0);
static_assert(kwsel_ct_index<duplicate>("ab") == 0);
static_assert(kwsel_ct_index<empty_token>("") == 1);
static_assert(kwsel_ct_index<cased>("ADD") == 2);  // as the list writes it, whatever the rule
static_assert(kwsel_ct_index<trailing>("add") == 0);
// A case label names its keyword.
constexpr int dispatched(std::string_view key) {
  switch (kwsel_ct<commands, kwsel_unique>(key)) {
    case kwsel_ct_index<commands>("cherry-pick"):
      return 1;
    case kwsel_ct_index<commands>("commit"):
      return 2;
    default:
      return 0;
  }
}
static_assert(dispatched("cherry-") == 1 && dispatched("co") == 2 && dispatched("ch") == 0);

// The candidates of a key, each index k written as the digit k + 1, in the order given (0 for
// none).
template <const auto& list, auto rule, class... Key>
constexpr long candidates_of(const Key&... key) {
  long digits = 0;
  for (int k : kwsel_ct_candidates<list, rule>(key...)) {
    digits = digits * 10 + k + 1;
  }
  return digits;
}
static_assert(candidates_of<commands, kwsel_first>("ch") == 123);
static_assert(candidates_of<commands, kwsel_unique>("ch") == 123);
static_assert(candidates_of<commands_wide, kwsel_unique>(L"ch") == 123);
static_assert(candidates_of<commands, kwsel_unique>("cherry") == 23);
static_assert(candidates_of<commands, kwsel_first>("c") == 1234);  // Clone only folded
static_assert(candidates_of<commands, kwsel_fold_case>("C") == 12345);
static_assert(candidates_of<commands, kwsel_unique | kwsel_fold_case>("cL") == 5);
static_assert(candidates_of<commands, kwsel_first>("cherry-pick!") == 0 &&
              kwsel_ct_candidates<commands>("cherry-pick!").empty());
static_assert(!kwsel_ct_candidates<commands>("co").empty());
static_assert(candidates_of<commands, kwsel_first>("cherries", 5) == 23);
static_assert(candidates_of<ops32, kwsel_first>(std::u32string_view(U"r")) == 29);
static_assert(candidates_of<ops16, kwsel_unique>(u"d", 1) == 38);
static_assert(candidates_of<empty_token, kwsel_first>("") == 123);
static_assert(candidates_of<nothing, kwsel_first>("") == 0 &&
              kwsel_ct_candidates<nothing>("").empty());
// Whole words: the keywords the key equals, none it only leads.
static_assert(candidates_of<commands, kwsel_exact>("cherry") == 2);
static_assert(candidates_of<commands, kwsel_exact>("ch") == 0);
static_assert(candidates_of<commands, kwsel_exact | kwsel_fold_case>("CLONE") == 5);
static_assert(candidates_of<commands, kwsel_exact>("clone") == 0);
static_assert(candidates_of<cased, kwsel_exact | kwsel_fold_case>("add") == 123);
static_assert(candidates_of<cased, kwsel_exact>("add") == 2);
static_assert(candidates_of<duplicate, kwsel_exact>("ab") == 12);
static_assert(candidates_of<empty_token, kwsel_exact>("") == 2);
// A folded key leads a folded keyword, a letter's case only: '@' is no '`'.
static_assert(candidates_of<cased, kwsel_fold_case>("aDdX") == 4);
static_assert(candidates_of<cased, kwsel_fold_case>("@") == 0);
// kwsel_first selects the first candidate.
static_assert(kwsel_ct<commands>("ch") == *kwsel_ct_candidates<commands>("ch").begin());

}  // namespace
