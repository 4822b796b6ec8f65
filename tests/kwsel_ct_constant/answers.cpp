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

}  // namespace
