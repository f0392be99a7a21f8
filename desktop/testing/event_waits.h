// How long the desktop programs' window tests wait for what they wait on: an event that comes once
// the code under test has done its work (a window shown or made active, the focus moved, a route
// calculated). The limit only ends a wait for something that never comes: no machine, however
// busy, takes that long for an event that does come, so a test's result never depends on how
// busy the machine is. It stays well inside QtTest's limit per test function and ctest's per
// program.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QtTest>

namespace desktop::testing {

inline constexpr int kEventWaitMs = 120'000;

// Lets the event loop deliver what was set going before the call: the events posted until now (a
// check a field posts for after a focus change, a layout request), then the timers of no delay
// started until now (a view's delayed layout, a model's delayed sort). A marker of each kind,
// posted and started after them, comes after them, so the wait ends on an event, not on the
// clock. A test that checks that something did not happen calls it first, so that the thing has
// had its chance to happen. False only when the marker never came (within kEventWaitMs).
inline bool DeliverPendingEvents() {
  bool delivered = false;
  QTimer marker;
  marker.setSingleShot(true);
  QObject::connect(&marker, &QTimer::timeout, [&delivered] { delivered = true; });
  QMetaObject::invokeMethod(
      &marker, [&marker] { marker.start(0); }, Qt::QueuedConnection);
  return QTest::qWaitFor([&delivered] { return delivered; }, kEventWaitMs);
}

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
