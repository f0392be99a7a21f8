// An ident of "eqm.cfg" as the 32-bit word it names.
#include "eqm_config.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace engsystems {
namespace {

TEST(EqmConfigValue, AnIdentIsTheWordItNames) {
  const struct {
    double number;
    int32_t word;
  } cases[] = {{0, 0},
               {12345, 12345},
               {-3, -3},
               {4294967293.0, -3},
               {2147483647.0, 2147483647},
               {2147483648.0, INT32_MIN},
               {-2147483648.0, INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(EqmWord(c.number), c.word) << c.number;
}

}  // namespace
}  // namespace engsystems
