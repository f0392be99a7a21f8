// The traffic picture and the panel's display, drawn on a recording surface from the module's
// state: tags, labels, symbols, arrows, what each mode shows; and the transponder digits.
#include "tcas_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "tcas_core.h"
#include "tcas_panel.h"
#include "test_bitmap.h"

namespace tcasgauge {
namespace {

TEST(TcasTags, HundredsRoundUpAboveFiftyFeet) {
  struct Case {
    double relAlt;
    bool flMode;
    int32_t ownFl;
    const char* tag;
  } cases[] = {
      {1240, false, 350, "+12"},
      {1250, false, 350, "+12"},
      {1251, false, 350, "+13"},
      {1260, false, 350, "+13"},
      {-300, false, 350, "-03"},
      {-1260, false, 350, "-12"},
      {-1240, false, 350, "-12"},
      {49, false, 350, "+00"},
      {0, false, 350, "+00"},
      {-299.9999999, false, 350, "-03"},
      {1250.0000001, false, 350, "+12"},
      {1000, true, 350, "FL360"},
      {-1000, true, 350, "FL340"},
      {1000, true, 180, "FL190"},
      {1000, true, 179, "+10"},
      {-12345, false, 0, "-123"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntruderTag(c.relAlt, c.flMode, c.ownFl), c.tag) << c.relAlt;
  }
  EXPECT_EQ(IntruderTag(std::numeric_limits<double>::quiet_NaN(), false, 0), "");
  EXPECT_EQ(TagHundreds(-30), 0);  // shown above, as +00
}

// The hundreds are those of the whole feet std::trunc(std::round(ft * 1e6) / 1e6) gives, across
// the range, at halves of a millionth of a foot and around each rounding step.
TEST(TcasTags, HundredsAsTheLibraryRoundsTheFeet) {
  auto reference = [](double ft) {
    const auto feet = static_cast<int64_t>(std::trunc(std::round(ft * 1e6) / 1e6));
    return feet / 100 + (feet % 100 > 50 ? 1 : 0);
  };
  std::vector<double> values = {0.0, -0.0, 1e9, -1e9, 999999999.9999995, -0.5e-6, 0.5e-6,
                                2.5e-6, -2.5e-6, 150.0000005, -150.0000005};
  for (double base : {0.0, 50.0, 51.0, 100.0, 149.0, 1250.0, 123456.0, 87654321.0}) {
    for (double sign : {1.0, -1.0}) {
      for (double d : {-1.0, -0.5, -1e-6, -0.5e-6, -0.4999e-6, 0.0, 0.4999e-6, 0.5e-6, 1e-6, 0.5}) {
        values.push_back(sign * (base + d));
      }
    }
  }
  for (int i = 0; i < 2000; ++i) values.push_back((i * 7919 % 20011 - 10005) * 0.123456789);
  for (double v : values) EXPECT_EQ(TagHundreds(v), reference(v)) << std::setprecision(17) << v;
}

TEST(TcasTags, OwnLevelLabel) {
  EXPECT_EQ(OwnLevelLabel(true, 350), "FL350");
  EXPECT_EQ(OwnLevelLabel(true, 180), "FL180");
  EXPECT_EQ(OwnLevelLabel(true, 179), "FL---");
  EXPECT_EQ(OwnLevelLabel(false, 350), "     ");
}

TEST(TcasTransponder, DigitsOfTheCodeWord) {
  struct Case {
    uint32_t word;
    int32_t digits[4];
    int32_t code;
  } cases[] = {
      {0x1234, {1, 2, 3, 4}, 1234},
      {0x7777, {7, 7, 7, 7}, 7777},
      {0x0000, {0, 0, 0, 0}, 0},
      {0x12345, {2, 3, 4, 5}, 2345},  // above the code's 16 bits
  };
  for (const Case& c : cases) {
    int32_t digits[4] = {-1, -1, -1, -1};
    int32_t code = -1;
    TransponderDigits(c.word, digits, code);
    EXPECT_TRUE(std::equal(digits, digits + 4, c.digits)) << c.word;
    EXPECT_EQ(code, c.code) << c.word;
  }
}

// The module's state as the picture reads it, set afresh for every test: a working system in
// TA/RA with every slot free.
class TcasPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    TcasWorking = 1;
    TcasMode = 7;
    TcasFlMode = 0;
    TcasOwnFl = 110;
    TcasTestTicks = 0;
    TcasIdentTicks = 0;
    TcasRangeIndex = 3;
    TcasWindowMode = 0;
    TcasTransponderSelector = 0;
    TcasTransponderCode = 1234;
    TcasClearSlots();
    for (int i = 0; i < kSlotCount; ++i) {
      TcasSlotShown[i] = 0;
      TcasSlotAge[i] = 0;
    }
  }

  // Slot 0 as a tracked intruder at display (x, y) from the centre.
  void Intruder(int32_t cls, double x, double y, double relAlt, double vs = 0.0, int32_t type = 1,
                const char* tag = "RA-85001") {
    std::snprintf(TcasSlotTag[0], kTagSize, "%s", tag);
    TcasSlotShown[0] = 1;
    TcasSlotAge[0] = 10;
    TcasSlotClass[0] = cls;
    TcasSlotType[0] = type;
    TcasSlotX[0] = x;
    TcasSlotY[0] = y;
    TcasSlotRadius[0] = std::hypot(x, y);
    TcasSlotRelAlt[0] = relAlt;
    TcasSlotVs[0] = vs;
  }

  std::vector<std::string> Picture(int32_t flag = 1, int32_t size = 330) {
    platform::RecordingSurface s;
    DrawTrafficPicture(s, size, size, flag);
    return s.calls();
  }

  std::vector<std::string> Panel() {
    platform::RecordingSurface s;
    TcasPanelDraw(s, 406, 248);
    return s.Texts();
  }

  // The captain's indicator and the second pilot's, each with the element it draws in.
  struct Indicators {
    sdk::GaugeHeader* captain;
    sdk::GaugeHeader* second;
    sdk::DrawingElement* captainElement;
    sdk::DrawingElement* secondElement;
  };
  static Indicators PilotsIndicators() {
    sdk::GaugeHeader* captain = Iva81aGauge();
    sdk::GaugeHeader* second = Iva81a2pGauge();
    return {captain, second, FindDrawingElement(captain), FindDrawingElement(second)};
  }

  static bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  static int Count(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
};

TEST_F(TcasPicture, NotWorkingShowsOnlyTheBlackFill) {
  Intruder(2, 0, -50, 1240);
  TcasWorking = 0;
  EXPECT_EQ(Picture(), std::vector<std::string>{"fill 0 0 330 330 #000000"});
}

TEST_F(TcasPicture, TaAboveWithItsTagSymbolAndClimbArrow) {
  Intruder(2, 0, -50, 1240, 1000);
  const auto calls = Picture();
  EXPECT_TRUE(Has(calls, "font Arial 25 14 20"));
  EXPECT_TRUE(Has(calls, "text 5 32      "));  // the label's blanks without the FL mode
  // The tag 36 units above the point, 21 to its left, in the TA colour.
  EXPECT_TRUE(Has(calls, "textcolour #D9DB4E"));
  EXPECT_TRUE(Has(calls, "text 144 79 +12"));
  EXPECT_TRUE(Has(calls, "ellipse 156 106 174 124"));
  EXPECT_TRUE(Has(calls, "polygon 183,124 187,124 187,115 192,115 185,106 178,115 183,115"));
}

TEST_F(TcasPicture, RaBelowWithItsTagBelowAndDescentArrow) {
  Intruder(3, 40, 0, -300, -1000);
  const auto calls = Picture();
  EXPECT_TRUE(Has(calls, "textcolour #F09646"));
  EXPECT_TRUE(Has(calls, "text 184 177 -03"));
  EXPECT_TRUE(Has(calls, "polygon 196,156 214,156 214,174 196,174"));
  EXPECT_TRUE(Has(calls, "polygon 223,156 223,165 218,165 225,174 232,165 227,165 227,156"));
}

TEST_F(TcasPicture, OtherTrafficIsAHollowDiamondWithoutArrowForSlowClimbs) {
  Intruder(0, 0, 60, 0, 500);
  const auto calls = Picture();
  EXPECT_TRUE(Has(calls, "polygon 165,234 174,225 165,216 156,225"));
  EXPECT_TRUE(Has(calls, "brush #000000"));
  EXPECT_TRUE(Has(calls, "polygon 165,231 171,225 165,219 159,225"));
  EXPECT_EQ(Count(calls, "polygon"), 2);  // no arrow at 500 ft/min
}

TEST_F(TcasPicture, WhatIsDrawnAtTheThresholds) {
  struct Case {
    const char* what;
    int32_t age;
    double radius;
    int32_t flag;
    int32_t mode;
    const char* tag;
    bool drawn;
  } cases[] = {
      {"tracked", 7, 123, 1, 7, "RA-1", true},
      {"young", 6, 50, 1, 7, "RA-1", false},
      {"beyond the edge", 10, 123.01, 1, 7, "RA-1", false},
      {"flag off", 10, 50, 0, 7, "RA-1", false},
      {"TA only", 10, 50, 1, 6, "RA-1", true},
      {"standby", 10, 50, 1, 2, "RA-1", false},
      {"free slot", 10, 50, 1, 7, kFreeTag, false},
      {"test, flag off, free", 10, 50, 0, 1, kFreeTag, true},
  };
  for (const Case& c : cases) {
    Intruder(1, 0, -c.radius, 1000, 0, 1, c.tag);
    TcasSlotAge[0] = c.age;
    TcasMode = c.mode;
    EXPECT_EQ(Count(Picture(c.flag), "polygon") > 0, c.drawn) << c.what;
  }
}

TEST_F(TcasPicture, NoAltitudeMeansNoTagAndNoArrow) {
  Intruder(1, 0, -50, 0, 2000, 2);
  const auto calls = Picture();
  EXPECT_EQ(Count(calls, "text "), 1);  // the label alone
  EXPECT_EQ(Count(calls, "polygon"), 1);
}

TEST_F(TcasPicture, FlightLevelModeLabelsAndTags) {
  TcasFlMode = 1;
  TcasOwnFl = 350;
  Intruder(2, 0, -50, 1000);
  auto calls = Picture();
  EXPECT_TRUE(Has(calls, "text 5 32 FL350"));
  EXPECT_TRUE(Has(calls, "text 144 79 FL360"));
  TcasOwnFl = 170;
  calls = Picture();
  EXPECT_TRUE(Has(calls, "text 5 32 FL---"));
  EXPECT_TRUE(Has(calls, "text 144 79 +10"));
}

TEST_F(TcasPicture, UnitsScaleWithTheSurface) {
  Intruder(3, 0, -50, 1240);
  const auto calls = Picture(1, 660);
  EXPECT_TRUE(Has(calls, "font Arial 50 28 20"));
  EXPECT_TRUE(Has(calls, "text 10 64      "));
  EXPECT_TRUE(Has(calls, "pen #F09646 2"));
  EXPECT_TRUE(Has(calls, "polygon 312,212 348,212 348,248 312,248"));
}

// The symbols' and arrows' corners, the ellipse's box and the tag's place are the nearest pixels
// (halves away from zero) of their points in units, wherever the intruder lies: at halves and near
// them, and across the powers of two the sums pass.
TEST_F(TcasPicture, CornersAreTheNearestPixelsOfTheirPoints) {
  const double parts[] = {0.0, 0.25, 0.4999999999, 0.4999999, 0.5, 0.5000001, 0.5000000001,
                          0.75, 0.9999999999};
  const double wholes[] = {-100.0, -37.0, -2.0, -1.0, 0.0, 1.0, 63.0 - 165.0, 91.0, 100.0};
  auto pixel = [](double v) { return std::to_string(std::lround(v)); };
  for (double whole : wholes) {
    for (double part : parts) {
      for (int32_t cls : {0, 2, 3}) {
        const double x = whole + part, y = -whole - part * 0.5;
        Intruder(cls, x, y, 1240, 1000);
        TcasSlotRadius[0] = 0.0;
        const auto calls = Picture();
        const double cx = x + 165, cy = y + 165;
        auto corner = [&](int dx, int dy) { return pixel(cx + dx) + "," + pixel(cy + dy); };
        EXPECT_TRUE(Has(calls, "text " + pixel(cx - 21) + " " + pixel(cy - 36) + " +12")) << x;
        EXPECT_TRUE(Has(calls, "polygon " + corner(18, 9) + " " + corner(22, 9) + " " +
                                   corner(22, 0) + " " + corner(27, 0) + " " + corner(20, -9) +
                                   " " + corner(13, 0) + " " + corner(18, 0)))
            << x;
        if (cls == 2) {
          EXPECT_TRUE(Has(calls, "ellipse " + pixel(cx - 9) + " " + pixel(cy - 9) + " " +
                                     pixel(cx + 9) + " " + pixel(cy + 9)))
              << x;
        } else if (cls == 3) {
          EXPECT_TRUE(Has(calls, "polygon " + corner(-9, -9) + " " + corner(9, -9) + " " +
                                     corner(9, 9) + " " + corner(-9, 9)))
              << x;
        } else {
          EXPECT_TRUE(Has(calls, "polygon " + corner(0, 6) + " " + corner(6, 0) + " " +
                                     corner(0, -6) + " " + corner(-6, 0)))
              << x;
        }
      }
    }
  }
}

TEST_F(TcasPicture, PanelInEachMode) {
  struct Case {
    int32_t mode;
    std::vector<std::string> texts;
  } cases[] = {
      {2, {"15", "SBY", "   1", "1234"}},     {3, {"15", "ON", "   1", "1234"}},
      {4, {"15", "ALT", "   1", "1234"}},     {5, {"15", "VFR", "   1", "1234"}},
      {6, {"TA ONLY", "15", "   1", "1234"}}, {7, {"TA/RA", "15", "   1", "1234"}},
  };
  for (const Case& c : cases) {
    TcasMode = c.mode;
    EXPECT_EQ(Panel(), c.texts) << c.mode;
  }
  TcasMode = 7;
  TcasRangeIndex = 0;
  TcasIdentTicks = 1;
  TcasTransponderSelector = 1;
  EXPECT_EQ(Panel(), (std::vector<std::string>{"TA/RA", "3", "IDT", "   2", "1234"}));
  TcasWorking = 0;
  EXPECT_TRUE(Panel().empty());
}

TEST_F(TcasPicture, PanelInTheTest) {
  TcasMode = 1;
  TcasOwnFl = 110;
  TcasTestTicks = kTestTicks - kTestCodeTicks + 1;  // the 36th tick of the test
  const std::vector<std::string> fixed = {"TA/RA", "3",   "5",   "10",  "15", "SBY",
                                          "ON",    "ALT", "VFR", "IDT", "R1", "FL2"};
  auto texts = fixed;
  texts.push_back("8888");
  EXPECT_EQ(Panel(), texts);
  TcasTestTicks = kTestTicks - kTestCodeTicks;
  texts.back() = "0110";
  EXPECT_EQ(Panel(), texts);
}

TEST_F(TcasPicture, PanelChevronsFollowTheWindow) {
  struct Case {
    int32_t mode, window;
    int chevrons;
  } cases[] = {{7, 0, 2}, {7, 1, 1}, {7, 2, 1}, {6, 0, 2}, {2, 0, 0}, {1, 1, 2}};
  for (const Case& c : cases) {
    TcasMode = c.mode;
    TcasWindowMode = c.window;
    platform::RecordingSurface s;
    TcasPanelDraw(s, 406, 248);
    EXPECT_EQ(Count(s.calls(), "polyline"), c.chevrons) << c.mode << " " << c.window;
    if (c.chevrons > 0) {
      EXPECT_TRUE(Has(s.calls(), "pen #FC582D 6"));
    }
  }
  TcasMode = 7;
  TcasWindowMode = 1;
  platform::RecordingSurface s;
  TcasPanelDraw(s, 406, 248);
  EXPECT_TRUE(Has(s.calls(), "polyline 344,154 356,140 368,154"));
}

// Ten intruders flying across the captain's display, frame after frame through its gauge
// callback on a bitmap it keeps: some close in and change class, one comes and goes, tags change
// with the relative altitude and the flight-level mode. Every frame leaves every pixel as the
// picture drawn whole on a bitmap of its own; so does the panel's display as its modes change.
TEST_F(TcasPicture, KeptFramesEqualPicturesDrawnWhole) {
  using platform::test::TestBitmap;
  struct Display {
    sdk::GaugeHeader* gauge;
    int32_t width, height;
    void (*whole)(platform::DrawingSurface&, int32_t, int32_t);
  } displays[] = {
      {Iva81aGauge(), kPictureUnits, kPictureUnits,
       [](platform::DrawingSurface& s, int32_t w, int32_t h) {
         DrawTrafficPicture(s, w, h, TcasTrafficFlag1);
       }},
      {TcasPultGauge(), 406, 248, TcasPanelDraw},
  };
  for (const Display& d : displays) {
    SetUp();
    sdk::DrawingElement* element = FindDrawingElement(d.gauge);
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(element->size.x, d.width);
    ASSERT_EQ(element->size.y, d.height);
    TestBitmap kept(d.width, d.height), whole(d.width, d.height);
    element->surface = kept.surface();
    d.gauge->gauge_callback(d.gauge, sdk::kServiceConnectToWindow, 0);
    for (int frame = 0; frame < 60; ++frame) {
      for (int i = 0; i < 10; ++i) {
        std::snprintf(TcasSlotTag[i], kTagSize, "RA-8500%d", i);
        TcasSlotShown[i] = i == 4 && (frame / 7) % 2 == 1 ? 0 : 1;
        TcasSlotAge[i] = 10;
        TcasSlotClass[i] = (i + frame / 15) % 4;
        TcasSlotType[i] = i == 9 ? 2 : 1;
        TcasSlotX[i] = -100.0 + 22.0 * i + 0.7 * frame * (i % 3 - 1);
        TcasSlotY[i] = (i % 2 == 0 ? -1.0 : 1.0) * (20.0 + 8.0 * i) + 0.4 * frame;
        TcasSlotRadius[i] = std::hypot(TcasSlotX[i], TcasSlotY[i]);
        TcasSlotRelAlt[i] = (i % 3 == 0 ? -1.0 : 1.0) * 300.0 * (i + 1) + 37.0 * frame;
        TcasSlotVs[i] = (i % 3 - 1) * 800.0 * (frame % 20 < 10 ? 1 : -1);
      }
      TcasFlMode = frame >= 40 ? 1 : 0;
      TcasOwnFl = frame >= 50 ? 350 : 110;
      TcasMode = frame % 25 < 20 ? 7 : 2 + frame % 25 - 20;
      TcasIdentTicks = frame % 9 < 4 ? 1 : 0;
      TcasRangeIndex = frame / 8 % 4;
      TcasWindowMode = frame / 5 % 3;
      TcasTransponderCode = 1200 + frame / 3;
      element->header.image_flags |= sdk::kImageRedraw;
      d.gauge->gauge_callback(d.gauge, sdk::kServiceDraw, 0);
      EXPECT_EQ(element->header.image_flags & sdk::kImageRedraw, 0u);
      {
        auto s = whole.Open();
        ASSERT_NE(s, nullptr);
        d.whole(*s, d.width, d.height);
      }
      std::string where;
      EXPECT_EQ(kept.Differences(whole, &where), 0) << d.gauge->name << " frame " << frame << ":"
                                                     << where;
      EXPECT_EQ(kept.TakeTexts(), whole.TakeTexts()) << d.gauge->name << " frame " << frame;
    }
    d.gauge->gauge_callback(d.gauge, sdk::kServicePanelClose, 0);
    element->surface = nullptr;
  }
}

// A frame with intruders of every class, both pilots' traffic flags on.
void ChangeScene() {
  TcasWorking = 1;
  TcasMode = 7;
  TcasFlMode = 0;
  TcasOwnFl = 250;
  TcasTrafficFlag1 = 1;
  for (int i = 0; i < 6; ++i) {
    std::snprintf(TcasSlotTag[i], kTagSize, "RA-8500%d", i);
    TcasSlotShown[i] = 1;
    TcasSlotAge[i] = 10;
    TcasSlotClass[i] = i % 4;
    TcasSlotType[i] = 1;
    TcasSlotX[i] = -90.3 + 35.0 * i;
    TcasSlotY[i] = (i % 2 == 0 ? -1.0 : 1.0) * (25.2 + 9.0 * i);
    TcasSlotRadius[i] = std::hypot(TcasSlotX[i], TcasSlotY[i]);
    TcasSlotRelAlt[i] = (i % 2 == 0 ? 1.0 : -1.0) * 420.0 * (i + 1);
    TcasSlotVs[i] = (i % 3 - 1) * 900.0;
  }
  TcasTrafficFlag2 = 1;
}

// One thing the traffic picture shows, changed from ChangeScene's frame.
struct PictureChange {
  const char* what;
  void (*apply)();
};
const PictureChange kPictureChanges[] = {
    {"nothing", [] {}},
    {"a hair's move", [] { TcasSlotX[1] += 0.01; }},
    {"a pixel right", [] { TcasSlotX[1] += 1.0; }},
    {"a pixel down", [] { TcasSlotY[2] += 1.0; }},
    {"onto a half", [] { TcasSlotX[3] = std::floor(TcasSlotX[3]) + 0.5; }},
    {"class", [] { TcasSlotClass[2] = 3; }},
    {"no altitude", [] { TcasSlotType[0] = 2; }},
    {"hundreds", [] { TcasSlotRelAlt[0] += 100.0; }},
    {"feet within the hundred", [] { TcasSlotRelAlt[0] += 5.0; }},
    {"above to below", [] { TcasSlotRelAlt[4] = -40.0; }},
    {"altitude unknown", [] { TcasSlotRelAlt[5] = std::numeric_limits<double>::quiet_NaN(); }},
    {"climb", [] { TcasSlotVs[0] = 900.0; }},
    {"level", [] { TcasSlotVs[2] = 0.0; }},
    {"descent", [] { TcasSlotVs[1] = -501.0; }},
    {"hidden", [] { TcasSlotShown[3] = 0; }},
    {"young", [] { TcasSlotAge[3] = 6; }},
    {"beyond the edge", [] { TcasSlotRadius[1] = 200.0; }},
    {"freed", [] { std::snprintf(TcasSlotTag[2], kTagSize, "%s", kFreeTag); }},
    {"flight levels", [] { TcasFlMode = 1; }},
    {"own level", [] { TcasOwnFl = 260; }},
    {"own level, flight levels",
     [] {
       TcasFlMode = 1;
       TcasOwnFl = 170;
     }},
    {"TA only", [] { TcasMode = 6; }},
    {"test", [] { TcasMode = kSelectorTest; }},
    {"standby", [] { TcasMode = 2; }},
    {"traffic flag", [] { TcasTrafficFlag1 = 0; }},
    {"not working", [] { TcasWorking = 0; }},
    {"second pilot's traffic flag", [] { TcasTrafficFlag2 = 0; }},
};

// The kept bitmap equals the picture drawn whole (with that traffic flag), and the host heard of
// the same texts from both.
void ExpectWholePicture(platform::test::TestBitmap& kept, platform::test::TestBitmap& whole,
                        int32_t trafficFlag, const char* what, int step) {
  {
    auto s = whole.Open();
    ASSERT_NE(s, nullptr);
    DrawTrafficPicture(*s, kPictureUnits, kPictureUnits, trafficFlag);
  }
  std::string where;
  EXPECT_EQ(kept.Differences(whole, &where), 0) << what << " step " << step << ":" << where;
  EXPECT_EQ(kept.TakeTexts(), whole.TakeTexts()) << what << " step " << step;
}

// Each indicator draws nothing when its picture would not change; a change of any one thing the
// picture shows, however small, reaches the bitmap. From a frame with intruders of every class,
// one thing changes at a time through the captain's gauge callback, and the bitmap must equal
// the picture drawn whole, and the host hear of the same texts.
TEST_F(TcasPicture, EachChangeAloneReachesTheKeptPicture) {
  using platform::test::TestBitmap;
  sdk::GaugeHeader* gauge = Iva81aGauge();
  sdk::DrawingElement* element = FindDrawingElement(gauge);
  ASSERT_NE(element, nullptr);
  TestBitmap kept(kPictureUnits, kPictureUnits), whole(kPictureUnits, kPictureUnits);
  element->surface = kept.surface();
  gauge->gauge_callback(gauge, sdk::kServiceConnectToWindow, 0);
  for (const PictureChange& c : kPictureChanges) {
    for (int step = 0; step < 2; ++step) {  // the frame before the change, then the change
      ChangeScene();
      if (step == 1) c.apply();
      gauge->gauge_callback(gauge, sdk::kServiceDraw, 0);
      ExpectWholePicture(kept, whole, TcasTrafficFlag1, c.what, step);
    }
  }
  gauge->gauge_callback(gauge, sdk::kServicePanelClose, 0);
  element->surface = nullptr;
  TcasTrafficFlag1 = 1;
  TcasTrafficFlag2 = 1;
}

// The pilots' indicators of one frame show the same traffic, the second pilot's painted just after
// the captain's: whatever changes between the two, one thing at a time, reaches the second's
// bitmap, which must equal its picture drawn whole, the host hearing of the same texts.
TEST_F(TcasPicture, ChangeBetweenTheIndicatorsReachesTheSecond) {
  using platform::test::TestBitmap;
  const auto [captain, second, captainElement, secondElement] = PilotsIndicators();
  ASSERT_NE(captainElement, nullptr);
  ASSERT_NE(secondElement, nullptr);
  TestBitmap captainBitmap(kPictureUnits, kPictureUnits), kept(kPictureUnits, kPictureUnits),
      whole(kPictureUnits, kPictureUnits);
  captainElement->surface = captainBitmap.surface();
  secondElement->surface = kept.surface();
  captain->gauge_callback(captain, sdk::kServiceConnectToWindow, 0);
  second->gauge_callback(second, sdk::kServiceConnectToWindow, 0);
  for (const PictureChange& c : kPictureChanges) {
    for (int step = 0; step < 2; ++step) {  // a frame without the change, then one with it
      ChangeScene();
      captain->gauge_callback(captain, sdk::kServiceDraw, 0);
      if (step == 1) c.apply();
      second->gauge_callback(second, sdk::kServiceDraw, 0);
      ExpectWholePicture(kept, whole, TcasTrafficFlag2, c.what, step);
    }
  }
  captain->gauge_callback(captain, sdk::kServicePanelClose, 0);
  second->gauge_callback(second, sdk::kServicePanelClose, 0);
  captainElement->surface = nullptr;
  secondElement->surface = nullptr;
  TcasTrafficFlag1 = 1;
  TcasTrafficFlag2 = 1;
}

// The host may give an indicator's bitmap back as it was some frames before (a double-buffered
// surface, a copy restored after the window was covered): its ground and own-level label are as
// the last frame's. One intruder moves, the host gives back the frame before, then only another
// intruder moves, or nothing does: the first one's symbol does not stay at its old place, on the
// captain's indicator nor on the second pilot's, which takes what the captain's drew.
TEST_F(TcasPicture, AnOlderFrameTheHostGaveBackLeavesNoGhost) {
  using platform::test::TestBitmap;
  struct Case {
    const char* what;
    bool secondGivenBack;  // the second pilot's bitmap given back, else the captain's
    bool laterMove;        // another intruder moves after
  } cases[] = {
      {"the captain's, another intruder moves", false, true},
      {"the captain's, nothing moves", false, false},
      {"the second pilot's, another intruder moves", true, true},
      {"the second pilot's, nothing moves", true, false},
  };
  const auto [captain, second, captainElement, secondElement] = PilotsIndicators();
  ASSERT_NE(captainElement, nullptr);
  ASSERT_NE(secondElement, nullptr);
  for (const Case& c : cases) {
    TestBitmap captainBitmap(kPictureUnits, kPictureUnits),
        secondBitmap(kPictureUnits, kPictureUnits), whole(kPictureUnits, kPictureUnits);
    captainElement->surface = captainBitmap.surface();
    secondElement->surface = secondBitmap.surface();
    captain->gauge_callback(captain, sdk::kServiceConnectToWindow, 0);
    second->gauge_callback(second, sdk::kServiceConnectToWindow, 0);
    TestBitmap& givenBack = c.secondGivenBack ? secondBitmap : captainBitmap;
    std::vector<uint32_t> keptByHost;
    ChangeScene();
    for (int step = 0; step < 3; ++step) {
      if (step == 1) TcasSlotX[1] += 20.0;
      if (step == 2) {
        givenBack.GiveBack(keptByHost);
        if (c.laterMove) TcasSlotY[3] += 15.0;
      }
      captain->gauge_callback(captain, sdk::kServiceDraw, 0);
      second->gauge_callback(second, sdk::kServiceDraw, 0);
      ExpectWholePicture(captainBitmap, whole, TcasTrafficFlag1, c.what, step);
      ExpectWholePicture(secondBitmap, whole, TcasTrafficFlag2, c.what, step);
      if (step == 0) keptByHost = givenBack.Words();
    }
    captain->gauge_callback(captain, sdk::kServicePanelClose, 0);
    second->gauge_callback(second, sdk::kServicePanelClose, 0);
  }
  captainElement->surface = nullptr;
  secondElement->surface = nullptr;
}

// The host gives the pilots' indicators their bitmaps back with each of its habits (one to four
// in turn, a copy from any number of paintings back) while the traffic moves: the first two
// intruders drawn go back and forth by a pixel, a later one moves on by a pixel a frame, and every
// third frame nothing moves.
// For a few frames the second pilot's traffic flag is off, so that the two indicators show other
// pictures. Through the gauge callbacks (the second pilot's indicator shown as the captain's
// picture where they agree), every frame leaves each bitmap as its picture drawn whole, and the
// host hears of the same texts.
TEST_F(TcasPicture, BitmapsTheHostGivesBackShowNoStalePixel) {
  using platform::test::HabitualHost;
  using platform::test::TestBitmap;
  const auto [captain, second, captainElement, secondElement] = PilotsIndicators();
  ASSERT_NE(captainElement, nullptr);
  ASSERT_NE(secondElement, nullptr);
  for (const platform::test::HostHabit& habit : platform::test::kHostHabits) {
    TestBitmap captainBitmap(kPictureUnits, kPictureUnits),
        secondBitmap(kPictureUnits, kPictureUnits), whole(kPictureUnits, kPictureUnits);
    HabitualHost captainHost(captainBitmap, habit), secondHost(secondBitmap, habit);
    captainElement->surface = captainBitmap.surface();
    secondElement->surface = secondBitmap.surface();
    captain->gauge_callback(captain, sdk::kServiceConnectToWindow, 0);
    second->gauge_callback(second, sdk::kServiceConnectToWindow, 0);
    ChangeScene();
    for (int frame = 0; frame < 18; ++frame) {
      if (frame % 3 != 2) {
        const double way = frame % 2 == 0 ? 1.0 : -1.0;
        TcasSlotX[0] += way;
        TcasSlotY[1] -= way;
        TcasSlotX[4] += 1.0;
      }
      TcasTrafficFlag2 = frame >= 12 && frame < 15 ? 0 : 1;
      captainHost.BeforeFrame(frame);
      secondHost.BeforeFrame(frame);
      captain->gauge_callback(captain, sdk::kServiceDraw, 0);
      second->gauge_callback(second, sdk::kServiceDraw, 0);
      captainHost.AfterFrame();
      secondHost.AfterFrame();
      ExpectWholePicture(captainBitmap, whole, TcasTrafficFlag1, habit.what, frame);
      ExpectWholePicture(secondBitmap, whole, TcasTrafficFlag2, habit.what, frame);
    }
    captain->gauge_callback(captain, sdk::kServicePanelClose, 0);
    second->gauge_callback(second, sdk::kServicePanelClose, 0);
  }
  captainElement->surface = nullptr;
  secondElement->surface = nullptr;
  TcasTrafficFlag2 = 1;
}

}  // namespace
}  // namespace tcasgauge
