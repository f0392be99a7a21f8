/*
 * Tests ReadLayout, which turns layout INI text into a Layout of seat rows, holds, tanks and
 * equipment. It returns a LayoutResult that holds either the layout or an error text naming the
 * offending key. Read feeds it text through IniFile::FromText and the Translate stub. Most tests
 * start from SmallLayout, patch one line and check either the parsed figures or the refusal
 * message.
 */
#include "layout.h"

#include <gtest/gtest.h>

#include "balance.h"
#include "layout_text.h"

namespace loadsheet {
namespace {

using testing::HoldsAndTanks;
using testing::SmallLayout;

// Only "#210" is mapped, so the equipment name turning into "Pilots" shows the translator was
// applied. Every other text, the "#200" title included, passes through unchanged.
std::string Translate(const std::string& text) {
  return text == "#210" ? std::string("Pilots") : text;
}

LayoutResult Read(const std::string& text) {
  return ReadLayout(IniFile::FromText(text), Translate);
}

// A point line reads as seat count, business flag, x, then one y per seat: "4,1,120,10,30,60,80"
// gives four business seats at x 120. Each row's arm comes from its row.N key.
TEST(LoadsheetLayout, LoadsSeatsHoldsTanksAndEquipment) {
  LayoutResult result = Read(SmallLayout());
  ASSERT_TRUE(result.layout) << result.error;
  const Layout& layout = *result.layout;
  EXPECT_EQ(layout.title, "#200");
  EXPECT_EQ(layout.imagePath, "\\img\\Cabin.png");
  const TLoadModel& model = layout.model;
  EXPECT_EQ(model.numberSeat, 10);

  ASSERT_EQ(model.rows.size(), 2u);
  const TSeatRow& business = model.rows[0];
  EXPECT_TRUE(business.business);
  EXPECT_EQ(business.seatCount, 4);
  EXPECT_DOUBLE_EQ(business.arm, -9.25);
  EXPECT_EQ(business.mass, 0);
  ASSERT_EQ(business.seats.size(), 4u);
  const int ys[] = {10, 30, 60, 80};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(business.seats[s].x, 120);
    EXPECT_EQ(business.seats[s].y, ys[s]);
    EXPECT_FALSE(business.seats[s].occupied);
  }
  EXPECT_FALSE(model.rows[1].business);
  EXPECT_EQ(model.rows[1].seats.size(), 6u);
  // The second row's point line has spaces after its commas, and its last y, 85, still parses.
  EXPECT_EQ(model.rows[1].seats[5].y, 85);

  // Hold and tank arms come from *_length.N and capacities from *_weight.N; masses start at 0
  // until the model is edited.
  ASSERT_EQ(model.holds.size(), 7u);
  EXPECT_DOUBLE_EQ(model.holds[0].arm, -7.5);
  EXPECT_EQ(model.holds[6].capacity, 1300);
  ASSERT_EQ(model.tanks.size(), 6u);
  EXPECT_EQ(model.tanks[1].capacity, 9500);
  EXPECT_EQ(model.tanks[5].mass, 0);

  ASSERT_EQ(model.equipment.size(), 3u);
  // The equip fields are name, arm, mass, checked, enabled, type and people:
  // "#210,-10.5,240,1,0,10,3" is checked but disabled, with 3 people.
  const TEquipmentItem& pilots = model.equipment[0];
  EXPECT_EQ(pilots.name, "Pilots");
  EXPECT_DOUBLE_EQ(pilots.arm, -10.5);
  EXPECT_EQ(pilots.mass, 240);
  EXPECT_TRUE(pilots.checked);
  EXPECT_FALSE(pilots.enabled);
  EXPECT_EQ(pilots.type, kPilots);
  EXPECT_EQ(pilots.people, 3);
  EXPECT_EQ(model.equipment[2].type, kFood);
  EXPECT_FALSE(model.equipment[2].checked);
}

TEST(LoadsheetLayout, ExtraSeatPositionsAreIgnored) {
  std::string text = SmallLayout();
  // The count drops from 4 to 2 while the four y values stay. The 27 characters replaced are
  // exactly the old point.0 line.
  text.replace(text.find("point.0=4,1,120,10,30,60,80"), 27, "point.0=2,1,120,10,30,60,80");
  LayoutResult result = Read(text);
  ASSERT_TRUE(result.layout) << result.error;
  ASSERT_EQ(result.layout->model.rows[0].seats.size(), 2u);
  EXPECT_EQ(result.layout->model.rows[0].seats[1].y, 30);
}

TEST(LoadsheetLayout, MoreHoldsAndTanksThanTheWindowHasAreKept) {
  std::string text = SmallLayout();
  // The 10 characters replaced are "max_fuel=6"; the new text declares seven tanks and adds the
  // seventh tank's two keys.
  text.replace(text.find("max_fuel=6"), 10, "max_fuel=7\nfuel_length.6=3.0\nfuel_weight.6=100");
  LayoutResult result = Read(text);
  ASSERT_TRUE(result.layout) << result.error;
  EXPECT_EQ(result.layout->model.tanks.size(), 7u);
}

// Each case breaks one line of the small layout; the layout must be refused with a message
// that names the key.
TEST(LoadsheetLayout, MalformedLayoutsAreRefusedWithTheirKey) {
  struct Case {
    const char* from;
    const char* to;
    const char* key;
  };
  // The cases cover a missing key, a non-numeric value, fewer y values than seats, a negative or
  // huge count, y or x at the int limits, six holds or four tanks, an empty value, a negative
  // weight, a misspelled key, and an equip line that is short, non-numeric or out of range.
  const Case cases[] = {
      {"point.1=6, 0, 150, 5, 20, 35, 55, 70, 85", "point.9=1,0,1,1", "point.1"},
      {"row.1=-8.4", "row.1=aft", "row.1"},
      {"row.1=-8.4", "rowx=1", "row.1"},
      {"point.0=4,1,120,10,30,60,80", "point.0=4,1,120,10,30", "point.0"},
      {"point.0=4,1,120,10,30,60,80", "point.0=4,1", "point.0"},
      {"point.0=4,1,120,10,30,60,80", "point.0=x,1,120,10,30,60,80", "point.0"},
      {"point.0=4,1,120,10,30,60,80", "point.0=-1,1,120", "point.0"},
      {"point.0=4,1,120,10,30,60,80", "point.0=1000000,1,120", "point.0"},
      {"point.0=4,1,120,10,30,60,80", "point.0=4,1,120,10,30,60,2147483647", "point.0"},
      {"point.0=4,1,120,10,30,60,80", "point.0=4,1,-2147483648,10,30,60,80", "point.0"},
      {"max_point=2", "max_point=-3", "max_point"},
      {"max_cargo=7", "max_cargo=6", "max_cargo"},
      {"max_fuel=6", "max_fuel=4", "max_fuel"},
      {"cargo_length.3=-3.0", "cargo_length.3=", "cargo_length.3"},
      {"cargo_weight.3=900", "cargo_weight.3=-900", "cargo_weight.3"},
      {"fuel_length.2=2.0", "fuel_len.2=2.0", "fuel_length.2"},
      {"equip.1=Cabin crew,2.0,280,1,1,20,4", "equip.1=Cabin crew,2.0,280", "equip.1"},
      {"equip.1=Cabin crew,2.0,280,1,1,20,4", "equip.1=Cabin crew,2.0,2x0,1,1,20,4", "equip.1"},
      {"equip.1=Cabin crew,2.0,280,1,1,20,4", "equip.1=Cabin crew,1e9,280,1,1,20,4", "equip.1"},
      {"equip.1=Cabin crew,2.0,280,1,1,20,4", "equip.1=Cabin crew,2.0,9999999,1,1,20,4", "equip.1"},
  };
  for (const Case& c : cases) {
    std::string text = SmallLayout();
    size_t at = text.find(c.from);
    // Asserted so that a case whose source line is absent fails outright instead of silently
    // testing the unchanged layout.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    LayoutResult result = Read(text);
    EXPECT_FALSE(result.layout) << c.to;
    EXPECT_NE(result.error.find(c.key), std::string::npos) << c.to << " -> " << result.error;
  }
}

// Every list is bounded: a count above the item limit is refused with its key. At the limit, the
// heaviest crew list (every item checked pilots of the greatest mass) loads and still sums within
// the balance's integers (2200 such items would overflow the pilots' mass).
TEST(LoadsheetLayout, ListsBeyondTheItemLimitAreRefused) {
  for (const std::string key : {"max_point", "max_cargo", "max_fuel", "max_equip"}) {
    std::string text = SmallLayout();
    const size_t at = text.find(key + "=");
    // Replaces from the key to the end of its line, so only the count changes and the items
    // already listed stay.
    text.replace(at, text.find('\n', at) - at, key + "=" + std::to_string(kMaxLayoutItems + 1));
    LayoutResult result = Read(text);
    EXPECT_FALSE(result.layout) << key;
    EXPECT_NE(result.error.find(key), std::string::npos) << result.error;
  }

  // Each item is a checked, enabled pilot entry with arm 0 and the largest allowed mass.
  // "[eqipment]" is spelled as the reader expects.
  std::string crew = "[eqipment]\nmax_equip=" + std::to_string(kMaxLayoutItems) + "\n";
  for (int n = 0; n < kMaxLayoutItems; ++n) {
    crew += "equip." + std::to_string(n) + "=Pilots,0," + std::to_string(kMaxLayoutMass) +
            ",1,1,10,0\n";
  }
  // The holds and tanks are added because a layout without them is refused; see the empty-file
  // test.
  LayoutResult result = Read("[main]\n" + HoldsAndTanks() + crew);
  ASSERT_TRUE(result.layout) << result.error;
  // pilotsMass equalling exactly kMaxLayoutItems * kMaxLayoutMass shows the sum neither wrapped
  // nor was cut short.
  EXPECT_EQ(CalculateBalance(result.layout->model, 45000, 20.0, 0).pilotsMass,
            kMaxLayoutItems * kMaxLayoutMass);
}

TEST(LoadsheetLayout, EmptyFileIsRefusedForMissingHolds) {
  LayoutResult result = Read("");
  EXPECT_FALSE(result.layout);
  // An empty file is refused, and the message names the cargo holds.
  EXPECT_NE(result.error.find("cargo holds"), std::string::npos);
}

TEST(LoadsheetLayout, TextsIn1251AreDecoded) {
  LayoutResult result =
      Read("[main]\ntitle=\xD1\xE0\xEB\xEE\xED\n" + HoldsAndTanks() +
           "[eqipment]\nmax_equip=1\nequip.0=\xCF\xE8\xF9\xE0,1.0,100,0,1,30,0\n");
  ASSERT_TRUE(result.layout) << result.error;
  EXPECT_EQ(result.layout->title, "Салон");
  EXPECT_EQ(result.layout->model.equipment[0].name, "Пища");
}

TEST(LoadsheetLayout, MissingFileIsReported) {
  LayoutResult result = ReadLayoutFile("/nonexistent/cfg/none.cfg", Translate);
  EXPECT_FALSE(result.layout);
  // The error names the file that could not be opened.
  EXPECT_NE(result.error.find("none.cfg"), std::string::npos);
}

TEST(LoadsheetLayout, ShippedLayoutsLoad) {
  for (const char* name : {"Vk730M_164.cfg", "Vk730M_180.cfg"}) {
    // Both shipped layouts under LOADSHEET_DATA/cfg must parse without an error.
    LayoutResult result = ReadLayoutFile(std::string(LOADSHEET_DATA) + "/cfg/" + name, Translate);
    EXPECT_TRUE(result.layout) << name << ": " << result.error;
  }
}

}  // namespace
}  // namespace loadsheet
