// The cockpit sounds' rules on their own: the eight warning rules at their flags and the four click
// groups with their sums.
#include "sounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <type_traits>
#include <variant>
#include <vector>

namespace navcomplex {
namespace {

using A = WarningAction;

// Each case changes the inputs of a powered, enabled cockpit with both sound switches on and no
// request, and names what each of the eight rules does then.
struct RuleCase {
  const char* what;
  void (*change)(WarningInputs&);
  A actions[kWarningSoundCount];
};

const RuleCase kRuleCases[] = {
    {"nothing asked",
     [](WarningInputs&) {},
     {A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"descent siren",
     [](WarningInputs& in) { in.sirenRequest = 1; },
     {A::kStart, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"descent siren above 1",
     [](WarningInputs& in) { in.sirenRequest = 3; },
     {A::kStart, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"descent siren below 0",
     [](WarningInputs& in) { in.sirenRequest = -1; },
     {A::kNone, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"take-off siren",
     [](WarningInputs& in) { in.siren2Request = -1; },
     {A::kStop, A::kStart, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"sirens asked, switch off",
     [](WarningInputs& in) { in.sirenRequest = in.siren2Request = 1, in.sirenSwitch = 0; },
     {A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"sirens asked, switch at 2",
     [](WarningInputs& in) { in.sirenRequest = in.siren2Request = 1, in.sirenSwitch = 2; },
     {A::kNone, A::kNone, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"decision height",
     [](WarningInputs& in) { in.rv5m1Alert = 1; },
     {A::kStop, A::kStop, A::kStart, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"altitude alert countdown alone",
     [](WarningInputs& in) { in.vbeAlertTicks = 1; },
     {A::kStop, A::kStop, A::kStart, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"alert flag 2, no countdown",
     [](WarningInputs& in) { in.rv5m1Alert = 2; },
     {A::kStop, A::kStop, A::kNone, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"markers",
     [](WarningInputs& in) { in.markerOuter = in.markerMiddle = in.markerInner = 1; },
     {A::kStop, A::kStop, A::kStop, A::kStart, A::kStart, A::kStart, A::kStop, A::kStop}},
    {"angle of attack",
     [](WarningInputs& in) { in.auaspAlphaWarn = 1; },
     {A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStart, A::kStop}},
    {"load factor",
     [](WarningInputs& in) { in.auaspGWarn = 1; },
     {A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStart, A::kStop}},
    {"speaker sum 0 from +1 and -1",
     [](WarningInputs& in) { in.auaspGWarn = 1, in.speakerRequest = -1; },
     {A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
    {"chime",
     [](WarningInputs& in) { in.speaker2Request1 = 2; },
     {A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStart}},
    {"fuel",
     [](WarningInputs& in) { in.speaker2Request2 = 1; },
     {A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStart}},
    {"speed",
     [](WarningInputs& in) { in.speaker2Request3 = 1; },
     {A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStart}},
    {"speed request 2",
     [](WarningInputs& in) { in.speaker2Request3 = 2; },
     {A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kNone}},
    {"loudspeakers asked, switch off",
     [](WarningInputs& in) { in.speakerRequest = in.speaker2Request2 = 1, in.speakerSwitch = 0; },
     {A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop, A::kStop}},
};

TEST(CockpitSoundRules, EachWarningStartsAndStopsOnItsFlags) {
  for (const RuleCase& c : kRuleCases) {
    WarningInputs in;
    c.change(in);
    for (int n = 0; n < kWarningSoundCount; ++n) {
      EXPECT_EQ(WarningRule(n, in), c.actions[n]) << c.what << ", sound " << n;
    }
  }
}

// Everything asked: with power and sound each warning starts; without power or with sound off
// each stops; a bus power of -1 starts none and stops none.
TEST(CockpitSoundRules, PowerAndTheSoundSettingGateEveryWarning) {
  WarningInputs all;
  all.sirenRequest = all.siren2Request = all.rv5m1Alert = all.vbeAlertTicks = 1;
  all.markerOuter = all.markerMiddle = all.markerInner = 1;
  all.speakerRequest = all.speaker2Request1 = 1;
  const struct {
    int32_t busPower, soundEnabled;
    A action;
  } cases[] = {
      {1, 1, A::kStart}, {0, 1, A::kStop}, {1, 0, A::kStop}, {-1, 1, A::kNone}, {2, 1, A::kNone},
  };
  for (const auto& c : cases) {
    WarningInputs in = all;
    in.busPower = c.busPower;
    in.soundEnabled = c.soundEnabled;
    for (int n = 0; n < kWarningSoundCount; ++n) {
      EXPECT_EQ(WarningRule(n, in), c.action) << "bus " << c.busPower << ", sound " << n;
    }
  }
  EXPECT_EQ(WarningRule(-1, all), A::kNone);
  EXPECT_EQ(WarningRule(8, all), A::kNone);
}

TEST(CockpitSoundClicks, TheFourGroupsHaveTheirMembers) {
  const std::size_t sizes[kClickGroupCount] = {78, 35, 13, 10};
  std::set<const void*> everyMember;
  std::size_t total = 0;
  for (int g = 0; g < kClickGroupCount; ++g) {
    EXPECT_EQ(ClickGroupMembers(g).size(), sizes[g]) << "group " << g;
    for (const ClickMember& m : ClickGroupMembers(g)) {
      everyMember.insert(std::visit([](auto* p) { return static_cast<const void*>(p); }, m));
      ++total;
    }
  }
  EXPECT_EQ(everyMember.size(), total);  // no switch clicks twice
  EXPECT_TRUE(ClickGroupMembers(4).empty());
}

TEST(CockpitSoundClicks, TheSumTakesBytesWithTheirSignAndWraps) {
  const int32_t big = 2147483647;
  const int32_t one = 1;
  const int8_t minusTwo = -2;
  const int8_t three = 3;
  const ClickMember bytes[] = {&minusTwo, &three};
  EXPECT_EQ(ClickGroupSumOf(bytes), 1);
  const ClickMember wrapping[] = {&big, &one};
  EXPECT_EQ(ClickGroupSumOf(wrapping), -2147483647 - 1);
  EXPECT_EQ(ClickGroupSumOf({}), 0);
}

// The tick's sum, taken from the members parted by width, equals the sum over the group as
// listed, whatever the members hold: each member set in turn to values of every sign and size
// (bytes to their extremes, words past the point where the sum wraps), the others as they are.
TEST(CockpitSoundClicks, TheTicksSumEqualsTheListedSum) {
  const int32_t wordValues[] = {0, 1, -1, 2, 7, -300, 2147483647, -2147483647 - 1};
  const int8_t byteValues[] = {0, 1, -1, 2, 127, -128};
  std::vector<std::function<void()>> restore;  // the module's switches as they were, at the end
  for (int g = 0; g < kClickGroupCount; ++g) {
    EXPECT_EQ(ClickGroupSumNow(g), ClickGroupSumOf(ClickGroupMembers(g))) << "group " << g;
    std::size_t k = 0;
    for (const ClickMember& m : ClickGroupMembers(g)) {
      ++k;
      std::visit(
          [&](auto* p) {
            using T = std::remove_const_t<std::remove_pointer_t<decltype(p)>>;
            T* member = const_cast<T*>(p);
            const T saved = *member;
            auto check = [&](T value) {
              *member = value;
              EXPECT_EQ(ClickGroupSumNow(g), ClickGroupSumOf(ClickGroupMembers(g)))
                  << "group " << g << ", member " << k << " = " << static_cast<int>(value);
            };
            if constexpr (sizeof(T) == 1) {
              for (int8_t v : byteValues) check(v);
            } else {
              for (int32_t v : wordValues) check(v);
            }
            // Left at a value of its own, so the members that follow are checked beside a mix.
            *member = static_cast<T>(k % 3 == 0 ? -static_cast<int>(k) : static_cast<int>(k));
            restore.push_back([member, saved] { *member = saved; });
          },
          m);
    }
    EXPECT_EQ(ClickGroupSumNow(g), ClickGroupSumOf(ClickGroupMembers(g))) << "group " << g;
  }
  EXPECT_EQ(ClickGroupSumNow(-1), 0);
  EXPECT_EQ(ClickGroupSumNow(kClickGroupCount), 0);
  for (const auto& r : restore) r();
}

}  // namespace
}  // namespace navcomplex
