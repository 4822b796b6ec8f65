// Pins down that kwsel_ct takes a list at all its limits at once in one packing width
// (KWSEL_CT_LIMIT_WIDTH: 8, 16 or 32; the build makes one program per width, so the costliest
// compilations run side by side): exactly as many distinct leading parts as it takes,
// tokens of 64 characters and an array of 65,536 characters, at the compilers' default limits;
// that it gives the rule's answer on every part; and that kwsel_ct_fits refuses one part more.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "kwsel/kwsel_ct.h"
#include "kwsel_ct_limit_lists.h"  // written by the build: ct_limit_WIDTH, ct_limit_WIDTH_over
#include "kwsel_ct_rule.h"

namespace {

#define IN_WIDTH_OF(name, width) name##_##width
#define IN_WIDTH(name, width) IN_WIDTH_OF(name, width)
#define AT_LIMIT IN_WIDTH(ct_limit, KWSEL_CT_LIMIT_WIDTH)
#define OVER_LIMIT IN_WIDTH(IN_WIDTH(ct_limit, KWSEL_CT_LIMIT_WIDTH), over)

constexpr unsigned width = KWSEL_CT_LIMIT_WIDTH;
using at_limit = kwsel_ct_detail::analysis<AT_LIMIT>;
using over_limit = kwsel_ct_detail::analysis<OVER_LIMIT>;

TEST(KwselCompiledLimits, TakesAListAtEveryLimitOfItsWidth) {
  EXPECT_EQ(at_limit::width, width);
  EXPECT_EQ(at_limit::parts.count, kwsel_ct_max_parts);
  EXPECT_EQ(at_limit::shape.longest, kwsel_ct_max_longest);
  EXPECT_EQ(at_limit::array_length, kwsel_ct_max_list_array);
  // A refused list fails here, not in the build: kwsel_ct_fits says whether kwsel_ct compiles.
  if constexpr (kwsel_ct_fits<AT_LIMIT>) {
    using Char = kwsel_ct_detail::char_of<AT_LIMIT>;
    // Characters of none of the tokens, and the first characters of a few.
    std::vector<Char> extensions = {Char(' '), Char('?'), Char('|')};
    for (const auto& token : kwsel_ct_rule::tokens_of(AT_LIMIT)) {
      if (extensions.size() < 8) {
        extensions.push_back(token[0]);
      }
    }
    EXPECT_GT(kwsel_ct_rule::expect_rule_answers<AT_LIMIT>("at the limits", extensions), 0u);
  } else {
    ADD_FAILURE() << "kwsel_ct_fits refuses the list at the limits of " << width << " bits";
  }
}

TEST(KwselCompiledLimits, RefusesOnePartMore) {
  EXPECT_EQ(over_limit::parts.count, kwsel_ct_max_parts + 1);
  EXPECT_FALSE(kwsel_ct_fits<OVER_LIMIT>);
}

}  // namespace
