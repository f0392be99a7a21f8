// Entry points the simulator calls: what a module function throws stays in the module.
#include "frame/shield.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace frame {
namespace {

int gCalls = 0;

double Throws(sdk::ElementHeader*) {
  ++gCalls;
  throw std::runtime_error("bad table");
}
int32_t ThrowsInt(sdk::PixPoint*, uint32_t) { throw 7; }
void ThrowsVoid(uintptr_t, uintptr_t, uintptr_t, uintptr_t) { throw std::string("x"); }
const char* ThrowsText(double) { throw std::bad_alloc(); }
int32_t Adds(int32_t a, int32_t b) { return a + b; }

TEST(Shielded, AnswersZeroWhenTheFunctionThrows) {
  sdk::ElementCallback element = Shielded<Throws>;
  EXPECT_EQ(element(nullptr), 0.0);
  EXPECT_EQ(gCalls, 1);
  sdk::MouseFunction mouse = Shielded<ThrowsInt>;
  EXPECT_EQ(mouse(nullptr, 0), 0);
  sdk::HostCallback callback = Shielded<ThrowsVoid>;
  EXPECT_NO_THROW(callback(1, 2, 3, 4));
  sdk::TooltipTextCallback text = Shielded<ThrowsText>;
  EXPECT_EQ(text(1.0), nullptr);
}

TEST(Shielded, PassesArgumentsAndResultThrough) {
  EXPECT_EQ(Shielded<Adds>(2, 40), 42);
  // One entry per function, so registering and withdrawing name the same address.
  EXPECT_EQ(Shielded<Adds>, Shielded<Adds>);
}

}  // namespace
}  // namespace frame
