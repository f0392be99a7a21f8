// Typed probes: values read and written with the variable's own type, arrays by indexed names,
// and names that reach nothing.
#include "frame/probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace frame {
namespace {

// Registers scalars of several types plus one- and two-dimensional arrays as probes, then drives
// them through ProbeAccess, where mode 0 reads into a double, mode 1 writes from one, and a zero
// result means the name reached nothing. Reads convert from each variable's own type. A write that
// does not fit an integer type keeps the old value. Malformed names are refused. A second
// registration of a name is recorded in ProbeDuplicates, and the table keeps only the first.
double TestDouble = 1.5;
VK_PROBE(TestDouble);
int32_t TestInt = -7;
VK_PROBE(TestInt);
uint32_t TestWord = 7;
VK_PROBE(TestWord);
uint8_t TestByte = 200;
VK_PROBE(TestByte);
bool TestFlag = false;
VK_PROBE(TestFlag);
int64_t TestWide = 0;
VK_PROBE(TestWide);
double TestRow[3] = {10.0, 11.0, 12.0};
VK_PROBE(TestRow);
int32_t TestGrid[2][3] = {{0, 1, 2}, {10, 11, 12}};
VK_PROBE(TestGrid);
// A second registration of a name keeps the first.
double TestDoubleAgain = 99.0;
VK_PROBE_NAMED("TestDouble", TestDoubleAgain);

// v starts at an odd value so a read that leaves it untouched shows up, and found only reports
// whether ProbeAccess returned nonzero.
double Read(const char* name, bool* found = nullptr) {
  double v = -12345.0;
  const int32_t ok = ProbeAccess(name, &v, 0);
  if (found != nullptr) *found = ok != 0;
  return v;
}

bool Write(const char* name, double v) { return ProbeAccess(name, &v, 1) != 0; }

TEST(Probe, ReadsEachVariableWithItsOwnType) {
  EXPECT_EQ(Read("TestDouble"), 1.5);
  EXPECT_EQ(Read("TestInt"), -7.0);
  EXPECT_EQ(Read("TestWord"), 7.0);
  EXPECT_EQ(Read("TestByte"), 200.0);
  EXPECT_EQ(Read("TestFlag"), 0.0);
  EXPECT_EQ(Read("TestRow[2]"), 12.0);
  EXPECT_EQ(Read("TestGrid[1][2]"), 12.0);
  EXPECT_EQ(Read("TestGrid[0][1]"), 1.0);
}

TEST(Probe, WritesStayWithinTheVariable) {
  // A value that does not fit an integer keeps the old one; the neighbours are never touched.
  struct Case {
    const char* name;
    double written;
    double expected;
  } cases[] = {
      {"TestWord", 4294967295.0, 4294967295.0},
      {"TestWord", 4294967296.0, 4294967295.0},
      {"TestWord", -1.0, 4294967295.0},
      {"TestInt", 2147483648.0, -7.0},
      {"TestInt", -2147483648.0, -2147483648.0},
      {"TestInt", std::nan(""), -2147483648.0},
      {"TestByte", 256.0, 200.0},
      {"TestByte", 3.9, 3.0},
      {"TestFlag", 2.0, 1.0},
      {"TestWide", 1e18, 1e18},
      {"TestWide", std::numeric_limits<double>::infinity(), 1e18},
      {"TestDouble", -0.25, -0.25},
      {"TestRow[1]", 5.0, 5.0},
      {"TestGrid[1][0]", 42.0, 42.0},
  };
  // Cases run in order and build on each other: the TestWord write of -1.0 expects 4294967295
  // because that value survived the refused 4294967296 before it, and TestByte 3.9 reads back 3.
  for (const Case& c : cases) {
    EXPECT_TRUE(Write(c.name, c.written)) << c.name;
    EXPECT_EQ(Read(c.name), c.expected) << c.name << " <- " << c.written;
  }
  // Indexed writes above touched only TestRow[1] and TestGrid[1][0]; these neighbours keep their
  // initial values.
  EXPECT_EQ(TestRow[0], 10.0);
  EXPECT_EQ(TestRow[2], 12.0);
  EXPECT_EQ(TestGrid[0][2], 2);
  EXPECT_EQ(TestGrid[1][1], 11);
  EXPECT_EQ(TestDoubleAgain, 99.0);
}

TEST(Probe, NamesThatReachNothingAreRefused) {
  for (const char* name :
       {"", "Unknown", "TestRow", "TestRow[3]", "TestRow[-1]", "TestRow[]", "TestRow[1",
        "TestRow[1]x", "TestRow[1][0]", "TestDouble[0]", "TestGrid[1]", "TestGrid[2][0]",
        "TestGrid[0][3]", "[0]", "TestRow[99999999999999999999999]"}) {
    bool found = true;
    Read(name, &found);
    EXPECT_FALSE(found) << name;
    EXPECT_FALSE(Write(name, 1.0)) << name;
  }
  double v = 0;
  // A null name or a null value pointer is refused outright.
  EXPECT_EQ(ProbeAccess(nullptr, &v, 0), 0);
  EXPECT_EQ(ProbeAccess("TestDouble", nullptr, 0), 0);
}

TEST(Probe, ASecondRegistrationOfANameIsRefusedAndNamed) {
  // The only duplicate is the VK_PROBE_NAMED registration of TestDoubleAgain.
  ASSERT_EQ(ProbeDuplicates().size(), 1u);
  EXPECT_EQ(ProbeDuplicates()[0], "TestDouble");
  int count = 0;
  for (const ProbeEntry& e : ProbeTable()) count += e.name == "TestDouble";
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace frame
