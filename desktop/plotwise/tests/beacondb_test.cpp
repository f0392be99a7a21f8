/*
 * Tests of the beacon store functions against a fixture database, without any window. SetUp builds
 * the VOR-DME vor_, which is used by airport_, its two runways and the first route point, plus a
 * second airport and point on the beacon other_, with the route marked calculated. Used and Unused
 * check all three tables for one airport at once, so a partial clearing fails both. Failures are
 * forced by a SQLite trigger that aborts a chosen statement, and it must be dropped before the
 * next one of the same name is created.
 */
#include "data/beacondb.h"

#include <QSqlQuery>

#include "test_support.h"

namespace plotwise {
namespace {

// A VOR-DME in use by an airport (whose runways carry offsets from it) and by the first leg of a
// calculated route; a second airport and leg on another beacon.
class BeaconDbTest : public testing::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    // vor_ is a VOR-DME with angle 10.0; the update then sets a frequency, a range of 200 and an
    // empty channel, matching what EditOfVor sends.
    vor_ = AddBeacon("BLG", "N57*52.00", "E034*03.00", 10.0, true);
    Insert("UPDATE RSBN SET Freq = '114.300', Range = 200, Channel = '' WHERE Code = :c",
           {{":c", vor_}});
    // other_ gets no VOR flag and angle 0.0; the last test changes it into a VOR-DME to check that
    // its channel becomes empty.
    other_ = AddBeacon("PLK", "N59*48.30", "E030*16.80", 0.0);
    airport_ = AddAirport("UUEE", vor_);
    otherAirport_ = AddAirport("ULLI", other_);
    route_ = AddRouteRow("route");
    AddPoint(route_, 1, airport_, vor_);
    AddPoint(route_, 2, otherAirport_, other_);
    // Every route point gets all five values, so Used and Unused can see whether a delete or a
    // save cleared them on the points of one beacon only.
    Insert("UPDATE Points SET Sm = 1, Zm = 2, UKm = 3, Am = 4, Dm = 5", {});
    // FCalc is set on every route so the tests can check that clearing a beacon's use does not
    // reset it.
    Insert("UPDATE Routes SET FCalc = 1", {});
  }
  // Both airports share one position and differ in id and beacon. Each gets exactly two runways
  // with all three offsets set, which is the count of 2 that Used and Unused expect.
  qint64 AddAirport(const QString& id, qint64 beacon) {
    const qint64 code = AddPunkt(id, "N55*58.00", "E037*25.00", 10, "Airport");
    Insert("UPDATE Punkts SET RSBN = :b WHERE Code = :c", {{":b", beacon}, {":c", code}});
    for (int i = 0; i < 2; ++i) {
      Insert("INSERT INTO Runways (AP, Runway, IZPU_P, Sm_P, Zm_P) VALUES (:ap, 'R', 1, 2, 3)",
             {{":ap", code}});
    }
    return code;
  }
  // Whether the airport, its runways and its route point still use their beacon.
  bool Used(qint64 airport) {
    // All three conditions must hold: the airport keeps its beacon, both runways keep all offsets,
    // and exactly one route point for the airport keeps its beacon and all five values.
    return !Value("SELECT RSBN FROM Punkts WHERE Code = :c", {{":c", airport}}).isNull() &&
           Value(
               "SELECT COUNT(*) FROM Runways WHERE AP = :c AND IZPU_P IS NOT NULL AND "
               "Sm_P IS NOT NULL AND Zm_P IS NOT NULL",
               {{":c", airport}})
                   .toInt() == 2 &&
           Value(
               "SELECT COUNT(*) FROM Points WHERE Punkt = :c AND RSBN IS NOT NULL AND Sm IS "
               "NOT NULL AND Zm IS NOT NULL AND UKm IS NOT NULL AND Am IS NOT NULL AND Dm IS "
               "NOT NULL",
               {{":c", airport}})
                   .toInt() == 1;
  }
  bool Unused(qint64 airport) {
    // The mirror of Used: the beacon and every offset and value must be NULL, so a change that
    // clears only some of them makes both Used and Unused false.
    return Value("SELECT RSBN FROM Punkts WHERE Code = :c", {{":c", airport}}).isNull() &&
           Value(
               "SELECT COUNT(*) FROM Runways WHERE AP = :c AND IZPU_P IS NULL AND Sm_P IS NULL "
               "AND Zm_P IS NULL",
               {{":c", airport}})
                   .toInt() == 2 &&
           Value(
               "SELECT COUNT(*) FROM Points WHERE Punkt = :c AND RSBN IS NULL AND Sm IS NULL "
               "AND Zm IS NULL AND UKm IS NULL AND Am IS NULL AND Dm IS NULL",
               {{":c", airport}})
                   .toInt() == 1;
  }
  bool Calculated() {
    return Value("SELECT FCalc FROM Routes WHERE Code = :r", {{":r", route_}}).toInt() != 0;
  }
  // EditOfVor matches the stored fields of vor_, so saving it unchanged is an edit that should
  // clear nothing. The coordinate strings carry no hemisphere letter, unlike the stored
  // "N57*52.00".
  BeaconInput EditOfVor() {
    BeaconInput input;
    input.code = vor_;
    input.vor = true;
    input.id = "BLG";
    input.name = "Bologoye";
    input.lat = "57*52.00";
    input.lon = "034*03.00";
    input.freq = "114.300";
    input.angle = 10.0;
    input.range = 200;
    return input;
  }
  // The trigger name is fixed, so each call must be followed by DROP TRIGGER ForcedFailure before
  // FailOn is called again.
  void FailOn(const QString& event) {
    Insert(QStringLiteral("CREATE TRIGGER ForcedFailure BEFORE %1 BEGIN "
                          "SELECT RAISE(ABORT, 'forced failure'); END")
               .arg(event),
           {});
  }

  Language language_;
  qint64 vor_ = 0, other_ = 0, airport_ = 0, otherAirport_ = 0, route_ = 0;
};

// Deleting vor_ clears its use on airport_, leaves other_'s uses alone, keeps FCalc at 1 and
// leaves one beacon row, other_.
TEST_F(BeaconDbTest, DeletingAUsedBeaconClearsItsUseAndKeepsFCalc) {
  QString error;
  ASSERT_TRUE(DeleteBeacon(db_, language_, vor_, &error)) << error.toStdString();
  EXPECT_TRUE(Unused(airport_));
  EXPECT_TRUE(Used(otherAirport_));
  EXPECT_TRUE(Calculated());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM RSBN").toInt(), 1);
}

// A failure in any of the statements leaves the beacon and all its uses in place.
TEST_F(BeaconDbTest, AFailedDeleteOrSaveLeavesEverythingInPlace) {
  // Each pass makes one of the three tables fail, and both the delete and a moving save must then
  // fail as a whole.
  for (const char* event : {"UPDATE ON Runways", "UPDATE ON Punkts", "UPDATE ON Points"}) {
    SCOPED_TRACE(event);
    FailOn(event);
    QString error;
    EXPECT_FALSE(DeleteBeacon(db_, language_, vor_, &error));
    EXPECT_TRUE(error.startsWith("Error of removing\r\n"));
    BeaconInput moved = EditOfVor();
    // Moving the latitude by 0.01 minute is a change that clears the use, so the save has to write
    // the tables the trigger guards.
    moved.lat = "57*52.01";
    const BeaconSaveOutcome outcome = SaveBeacon(db_, language_, moved);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.startsWith("Error of saving record [RSBN]\r\n"));
    EXPECT_EQ(Value("SELECT LAT FROM RSBN WHERE Code = :c", {{":c", vor_}}).toString(),
              "N57*52.00");
    EXPECT_TRUE(Used(airport_));
    // Dropping the trigger at the end of each pass lets the next pass create one of the same name
    // on another table.
    Insert("DROP TRIGGER ForcedFailure", {});
  }
}

// Each case first restores vor_ and its use: SaveBeacon resets the fields, ClearBeaconUse runs,
// and the three updates put the beacon and all values back on airport_ before the change is saved.
TEST_F(BeaconDbTest, OnlyKindAngleOrPositionChangesClearTheUse) {
  struct Case {
    const char* what;
    std::function<void(BeaconInput&)> change;
    bool clears;
  } cases[] = {
      {"name", [](BeaconInput& b) { b.name = "Other"; }, false},
      {"frequency", [](BeaconInput& b) { b.freq = "115.000"; }, false},
      {"angle to the same tenth", [](BeaconInput& b) { b.angle = 10.04; }, false},
      {"angle", [](BeaconInput& b) { b.angle = 10.1; }, true},
      {"latitude by 0.01 minute", [](BeaconInput& b) { b.lat = "57*52.01"; }, true},
      {"longitude", [](BeaconInput& b) { b.ew = "W"; }, true},
      {"kind", [](BeaconInput& b) { b.vor = false, b.channel = "35"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString error;
    ASSERT_TRUE(SaveBeacon(db_, language_, EditOfVor()).ok);
    ASSERT_TRUE(ClearBeaconUse(db_, -1, &error));
    Insert("UPDATE Punkts SET RSBN = :b WHERE Code = :a", {{":b", vor_}, {":a", airport_}});
    Insert("UPDATE Runways SET IZPU_P = 1, Sm_P = 2, Zm_P = 3", {});
    Insert("UPDATE Points SET RSBN = :b, Sm = 1, Zm = 2, UKm = 3, Am = 4, Dm = 5 WHERE Punkt = :a",
           {{":b", vor_}, {":a", airport_}});
    BeaconInput input = EditOfVor();
    c.change(input);
    const BeaconSaveOutcome outcome = SaveBeacon(db_, language_, input);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(Unused(airport_), c.clears);
    EXPECT_TRUE(Used(otherAirport_));
  }
}

TEST_F(BeaconDbTest, ShortRangeBeaconStoredWithRange360AndAngle0) {
  BeaconInput input;
  input.vor = false;
  input.id = "shr";
  input.lat = "55*58.60";
  input.lon = "037*25.80";
  input.channel = "35";
  input.angle = 11.0;  // shown before the kind changed
  input.range = 150;
  input.freq = "114.300";
  const BeaconSaveOutcome outcome = SaveBeacon(db_, language_, input);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_EQ(Value("SELECT ID || ' ' || Range || ' ' || Angle || ' ' || FVOR || ' ' || Channel "
                  "FROM RSBN WHERE Code = :c",
                  {{":c", outcome.code}})
                .toString(),
            "SHR 360 0.0 0 35");
  // A VOR-DME may share identifier and coordinates with it; a second short-range one not.
  BeaconInput vor = input;
  vor.vor = true;
  vor.range = 100;
  // The VOR-DME copy differs only in kind and range and is accepted; saving the short-range input
  // again is refused as a duplicate.
  EXPECT_TRUE(SaveBeacon(db_, language_, vor).ok);
  const BeaconSaveOutcome again = SaveBeacon(db_, language_, input);
  EXPECT_EQ(again.error, "Point already exists");
}

// A VOR-DME has no channel: an empty text, whether it is new or was a short-range beacon.
TEST_F(BeaconDbTest, VorDmeStoredWithAnEmptyChannel) {
  BeaconInput added = EditOfVor();
  added.code = 0;
  added.id = "NEW";
  ASSERT_TRUE(SaveBeacon(db_, language_, added).ok);
  BeaconInput changed = EditOfVor();
  changed.code = other_;
  changed.id = "PLK";
  changed.lat = "59*48.30";
  changed.lon = "030*16.80";
  ASSERT_TRUE(SaveBeacon(db_, language_, changed).ok);
  // quote() shows an empty text as '' and a NULL as the word NULL, so the expected string proves
  // that both channels are empty texts and not NULL.
  EXPECT_EQ(Value("SELECT group_concat(ID || ':' || ifnull(quote(Channel), 'NULL'), ' ') FROM "
                  "(SELECT ID, Channel FROM RSBN WHERE ID IN ('NEW', 'PLK') ORDER BY ID)")
                .toString(),
            "NEW:'' PLK:''");
}

// Each case changes one field of an otherwise valid new beacon and expects one exact message, plus
// the field that focus moves to.
TEST_F(BeaconDbTest, RefusedInputs) {
  struct Case {
    const char* what;
    std::function<void(BeaconInput&)> change;
    const char* error;
    BeaconField focus;
  } cases[] = {
      {"no id", [](BeaconInput& b) { b.id.clear(); }, "Field not filled [ID]", BeaconField::kId},
      {"zero", [](BeaconInput& b) { b.lat = "00*00.00", b.lon = "000*00.00"; },
       "Error of entering coordinates", BeaconField::kHemisphere},
      {"latitude", [](BeaconInput& b) { b.lat = "90*00.01"; }, "Error of entering latitude",
       BeaconField::kLatitude},
      {"longitude", [](BeaconInput& b) { b.lon = "180*00.01"; }, "Error of entering longitude",
       BeaconField::kLongitude},
      {"no frequency", [](BeaconInput& b) { b.freq.clear(); }, "Field not filled [Freq]",
       BeaconField::kFreq},
      {"no channel", [](BeaconInput& b) { b.vor = false; }, "Field not filled [Channel]",
       BeaconField::kChannel},
      {"no range", [](BeaconInput& b) { b.range = 0; }, "Field not filled [Range, km]",
       BeaconField::kId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeaconInput input = EditOfVor();
    input.code = 0;
    input.id = "NEW";
    c.change(input);
    const BeaconSaveOutcome outcome = SaveBeacon(db_, language_, input);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.focus, c.focus);
  }
}

}  // namespace
}  // namespace plotwise
