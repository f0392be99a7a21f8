// How long the desktop programs' window tests wait for what they wait on: an event that comes once
// the code under test has done its work (a window shown or made active, the focus moved, a route
// calculated). The limit only ends a wait for something that never comes: no machine, however
// busy, takes that long for an event that does come, so a test's result never depends on how
// busy the machine is. It stays well inside QtTest's limit per test function and ctest's per
// program.
#pragma once

#include <QtTest>

namespace desktop::testing {

inline constexpr int kEventWaitMs = 120'000;

}  // namespace desktop::testing

// QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE with that limit, counted on the clock. (Qt's own
// macros count their steps instead of the time, and a failing one waits twice its limit again.)
#define VK_TRY_VERIFY(expr)                                                                    \
  do {                                                                                         \
    (void)QTest::qWaitFor([&]() -> bool { return (expr); }, ::desktop::testing::kEventWaitMs); \
    QVERIFY(expr);                                                                             \
  } while (false)
#define VK_TRY_VERIFY2(expr, message)                                                          \
  do {                                                                                         \
    (void)QTest::qWaitFor([&]() -> bool { return (expr); }, ::desktop::testing::kEventWaitMs); \
    QVERIFY2(expr, message);                                                                   \
  } while (false)
#define VK_TRY_COMPARE(actual, expected)                                    \
  do {                                                                      \
    (void)QTest::qWaitFor([&]() -> bool { return (actual) == (expected); }, \
                          ::desktop::testing::kEventWaitMs);                \
    QCOMPARE(actual, expected);                                             \
  } while (false)
