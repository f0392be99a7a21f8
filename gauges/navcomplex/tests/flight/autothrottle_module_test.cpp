// The autothrottle and the automatic stabilizer through the stand-in: preparation, engagement
// with the channel switches, the selected speed, go-around thrust, the joystick levers, the
// speed index, and the stabilizer following the flap handle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "absu_fixture.h"

namespace navcomplex {
namespace {

constexpr int kEngageButton = 0;
constexpr int kSpeedUpButton = 1;
constexpr int kSpeedDownButton = 2;
constexpr int kDisengageButton = 3;

class Autothrottle : public AbsuFixture {
 protected:
  void LoadPad() {
    LoadWithPad(
        {{50, kEngageButton}, {51, kSpeedUpButton}, {52, kSpeedDownButton}, {2, kDisengageButton}});
  }
  // The power switch on, then bus power: prepared after the countdown. The autopilot is powered
  // too: without it the autothrottle never stays engaged.
  void Prepare() {
    Set("SORB_at_podg_key", 1);
    PowerAndBoosters();
    AutopilotOn(false);
    Tick(12);
    ASSERT_EQ(P("SORB_at_podg_trig"), 1.0);
    ASSERT_EQ(P("SORB_at_rezim"), 1.0);
  }
  void Levers(double position) {
    for (uint32_t token : {558u, 568u, 578u}) SetToken(token, position);
  }
};

TEST_F(Autothrottle, PowerSwitchWithBusPowerPreparesAfterNineUpdates) {
  LoadPad();
  Set("SORB_at_podg_key", 1);
  WriteSlot(109, 1.0);
  WriteSlot(113, 1.0);
  int updates = 0;
  while (P("AbsuBus113Powered") == 0.0 && updates < 5) {
    Tick();
    ++updates;
  }
  ASSERT_EQ(P("AbsuBus113Powered"), 1.0);
  // The update that saw the power rise counted the first of nine.
  EXPECT_EQ(P("SORB_at_podg_dig"), 8.0);
  Tick(7);
  EXPECT_EQ(P("SORB_at_podg_trig"), 0.0);
  EXPECT_EQ(P("SORB_at_rezim"), 0.0);
  Tick();
  EXPECT_EQ(P("SORB_at_podg_trig"), 1.0);
  EXPECT_EQ(P("SORB_at_rezim"), 1.0);
}

TEST_F(Autothrottle, EngagesOnlyWithTwoChannelsAndLosingOneDisengagesWithTheAlert) {
  LoadPad();
  Prepare();
  Set("SORB_at_g2", 0);
  Set("SORB_at_g3", 0);
  Press(kEngageButton);
  EXPECT_EQ(P("AT_ON"), 0.0);
  EXPECT_EQ(P("SORB_at_rezim"), 1.0);

  Set("SORB_at_g2", 1);
  Press(kEngageButton);
  EXPECT_EQ(P("AT_ON"), 1.0);
  EXPECT_EQ(P("SORB_at_rezim"), 2.0);
  EXPECT_EQ(P("AbsuGoAroundLatched"), 0.0);

  Set("SORB_at_g1", 0);
  Tick();
  EXPECT_EQ(P("AT_ON"), 0.0);
  EXPECT_EQ(P("SORB_at_rezim"), 1.0);
  // The loudspeaker alert for 144 updates, this one the first.
  EXPECT_EQ(P("AbsuSpeakerRequest"), 1.0);
  Tick(142);
  EXPECT_EQ(P("AbsuSpeakerRequest"), 1.0);
  Tick();
  EXPECT_EQ(P("AbsuSpeakerRequest"), 0.0);
}

// The autothrottle's engage command comes before the rule that keeps everything off while the
// autopilot is unpowered: pressed with the autopilot's power switch off, it never engages, not
// even for the update of the press.
TEST_F(Autothrottle, EngageCommandWithTheAutopilotUnpoweredNeverEngages) {
  LoadPad();
  Set("SORB_at_podg_key", 1);
  PowerAndBoosters();
  Tick(12);
  ASSERT_EQ(P("SORB_at_podg_trig"), 1.0);
  ASSERT_EQ(P("AbsuPowered"), 0.0);
  Button(kEngageButton, true);
  for (int k = 0; k < 3; ++k) {
    Tick();
    EXPECT_EQ(P("AT_ON"), 0.0) << k;
  }
  Button(kEngageButton, false);
  Tick();
  EXPECT_EQ(P("AT_ON"), 0.0);
}

TEST_F(Autothrottle, SecondEngageCommandAndDisengageCommandChime) {
  LoadPad();
  Prepare();
  Press(kEngageButton);
  ASSERT_EQ(P("AT_ON"), 1.0);
  Button(kEngageButton, true);
  Tick();
  EXPECT_EQ(P("AT_ON"), 0.0);
  EXPECT_EQ(P("SORB_at_rezim"), 1.0);
  EXPECT_EQ(P("AtOffTicks"), 21.0);
  EXPECT_EQ(P("AbsuSpeaker2Request1"), 1.0);
  Button(kEngageButton, false);
  Tick();

  Press(kEngageButton);
  ASSERT_EQ(P("AT_ON"), 1.0);
  Button(kDisengageButton, true);
  Tick();
  EXPECT_EQ(P("AT_ON"), 0.0);
  EXPECT_EQ(P("AtOffTicks"), 21.0);
}

TEST_F(Autothrottle, BusPowerLossAndPowerSwitchOffTurnEverythingOff) {
  LoadPad();
  Prepare();
  Press(kEngageButton);
  ASSERT_EQ(P("AT_ON"), 1.0);
  WriteSlot(113, 0.0);
  Tick(3);
  EXPECT_EQ(P("AT_ON"), 0.0);
  EXPECT_EQ(P("SORB_at_rezim"), 0.0);
  EXPECT_EQ(P("SORB_at_podg_trig"), 0.0);

  WriteSlot(113, 1.0);
  Tick(12);
  ASSERT_EQ(P("SORB_at_rezim"), 1.0);
  Set("SORB_at_podg_key", 0);
  Tick();
  EXPECT_EQ(P("SORB_at_rezim"), 0.0);
  EXPECT_EQ(P("SORB_at_podg_trig"), 0.0);
}

TEST_F(Autothrottle, SelectedSpeedStaysWithin125And1000) {
  LoadPad();
  Prepare();
  Set("SORB_at_usi_key", 1);
  Press(kEngageButton);
  ASSERT_EQ(P("AT_ON"), 1.0);
  Set("SORB_at_usi_ind_pos", 997.0);
  Button(kSpeedUpButton, true);
  Tick(6);
  EXPECT_EQ(P("SORB_at_usi_ind_pos"), 1000.0);
  Button(kSpeedUpButton, false);
  Set("SORB_at_usi_ind_pos", 128.0);
  Button(kSpeedDownButton, true);
  Tick(6);
  EXPECT_EQ(P("SORB_at_usi_ind_pos"), 125.0);
}

TEST_F(Autothrottle, GoAroundThrustAdds500AndEndsWithTheLeversHigh) {
  LoadPad();
  Prepare();
  Levers(0.5);
  Press(kEngageButton);
  ASSERT_EQ(P("AT_ON"), 1.0);
  Set("SORB_at_rezim", 3);
  Tick();
  const double before = P("RUD_1_POS");
  Tick();
  EXPECT_DOUBLE_EQ(P("RUD_1_POS"), before + 500.0);
  EXPECT_DOUBLE_EQ(P("RUD_2_POS"), P("RUD_1_POS"));
  EXPECT_DOUBLE_EQ(P("RUD_3_POS"), P("RUD_1_POS"));

  // Two levers high of three channels on: not yet.
  SetToken(558, 0.99);
  SetToken(568, 0.99);
  Tick(2);
  EXPECT_EQ(P("SORB_at_rezim"), 3.0);
  SetToken(578, 0.99);
  Tick(2);
  EXPECT_EQ(P("SORB_at_rezim"), 1.0);
  EXPECT_EQ(P("AT_ON"), 0.0);
}

TEST_F(Autothrottle, HostLeverTwoBelowZeroSendsItsEventWithZero) {
  LoadPad();
  const uint64_t before = Sent(0x1011D, 0);
  SetToken(568, -0.1);
  Tick();
  EXPECT_EQ(Sent(0x1011D, 0), before + 1);
  SetToken(568, 0.0);
  Tick();
  EXPECT_EQ(Sent(0x1011D, 0), before + 1);
}

TEST_F(Autothrottle, DisengagedIndexFollowsTheAirspeedAndHeldWhileEngaged) {
  LoadPad();
  Prepare();
  Set("SORB_at_usi_key", 1);
  Set("SORB_at_usi_ind_pos", 300.0);
  Tick();
  const double airspeed = P("UsIAirspeed");
  EXPECT_NEAR(P("SORB_at_usi_ind_pos"), 300.0 + (airspeed - 300.0) * 0.15, 1e-9);
  EXPECT_NEAR(P("AbsuSpeedIndex"), airspeed - P("SORB_at_usi_ind_pos"), 1e-9);

  Press(kEngageButton);
  ASSERT_EQ(P("AT_ON"), 1.0);
  Set("SORB_at_usi_ind_pos", 450.0);
  Tick(3);
  EXPECT_EQ(P("SORB_at_usi_ind_pos"), 450.0);
}

// A pad whose X axis is throttle 1.
class AutothrottleLever : public AbsuFixture {
 protected:
  void LoadLeverPad() {
    platform::ControllerGuid guid;
    ASSERT_TRUE(platform::ParseControllerGuid("{12345678-ABCD-0123-0123-456789ABCDEF}", &guid));
    host().Controllers().Add("Pad", guid, {platform::ScriptedAxis::kX}, 4, 0);
    WriteFile("gauges\\vk730m_cfg\\joy\\joy.cfg",
              "[joy_DI]\r\n[Pad {12345678_ABCD_0123_0123456789ABCDEF}]\r\nAxesKanal_4=0\r\n"
              "Zone0Kanal_4=0\r\nKoefKanal_4=1.00\r\nCenterKanal_4=0.00\r\n"
              "FilterKanal_4=0.00\r\nLinearKanal_4=1.00\r\nInvKanal_4=1\r\n");
    ASSERT_TRUE(Load(kModule));
    Tick(3);
  }
  void Axis(int32_t value) { host().Controllers().Device(0)->state.x = -value; }
};

TEST_F(AutothrottleLever, JoystickLeverAtIdleSetsItsZeroOnce) {
  LoadLeverPad();
  Axis(8192);
  Tick(2);
  ASSERT_GT(P("AtServo1"), 0.0);
  EXPECT_DOUBLE_EQ(P("RUD_1_POS"), P("AtServo1"));

  Axis(32767);  // pulled fully back
  Tick(2);
  EXPECT_EQ(P("RUD_1_POS"), 0.0);
  EXPECT_EQ(P("AtIdleSent1"), 1.0);
  // The lever moved by the simulator's own keys stays where they put it.
  Set("RUD_1_POS", 5000.0);
  Tick(3);
  EXPECT_EQ(P("RUD_1_POS"), 5000.0);

  Axis(0);
  Tick(2);
  EXPECT_DOUBLE_EQ(P("RUD_1_POS"), 8192.0);
  EXPECT_EQ(P("AtIdleSent1"), 0.0);
}

// The panel "AT_Pult" and the quadrant "RUD" through the stand-in. Child areas of "AT_Pult":
// 0..2 the channel switches, 3 the engage button, 4..6 the channel selector (lower, middle,
// upper), 7 the power switch, 8 and 9 the wheel (up, down), 10 the source switch, 11 and 12 the
// mode selector (up, down), 13 the director test, 14 the channel-lamp test. Of "RUD": 0 and 1 the
// spoiler (upper, lower), 2 and 3 the throttles (upper, lower).
class AutothrottlePanel : public Autothrottle {
 protected:
  static constexpr char kPult[] = "AT_Pult";
  static constexpr char kRud[] = "RUD";
  static constexpr int kEngageArea = 3;
  static constexpr int kPowerArea = 7;
  static constexpr int kWheelUpArea = 8;
  static constexpr int kWheelDownArea = 9;
  static constexpr int kDirectorTestArea = 13;
  static constexpr int kLampTestArea = 14;
  static constexpr int kAtChannel2Lamp = 12;
  static constexpr int kAtChannel1Lamp = 13;

  void OpenPanels() {
    ASSERT_TRUE(OpenGauge(kPult));
    ASSERT_TRUE(OpenGauge(kRud));
  }
  void Left(const char* gauge, int area) { Click(gauge, Area(area), simhost::MouseEvent::kLeft); }
  void Right(const char* gauge, int area) { Click(gauge, Area(area), simhost::MouseEvent::kRight); }
  bool Hold(const char* gauge, int area, int ticks) {
    std::string error;
    return host().Hold(gauge, Area(area), simhost::MouseEvent::kLeft, ticks, &error);
  }
};

TEST_F(AutothrottlePanel, ThrottleAreaBringsTheLeversTogetherFromTheHighest) {
  LoadPad();
  OpenPanels();
  Set("RUD_1_POS", 1000.0);
  Set("RUD_2_POS", 5000.0);
  Set("RUD_3_POS", 3000.0);
  Left(kRud, 2);
  for (const char* lever : {"RUD_1_POS", "RUD_2_POS", "RUD_3_POS"}) {
    EXPECT_EQ(P(lever), 5163.0) << lever;
  }
  Set("RUD_2_POS", 16300.0);
  Left(kRud, 2);
  EXPECT_EQ(P("RUD_1_POS"), 16383.0);
  Right(kRud, 3);
  EXPECT_EQ(P("RUD_3_POS"), 16383.0 - 1638.0);
  // The bare repeat flag is not a plain click: nothing moves.
  Click(kRud, Area(3), simhost::MouseEvent::kRepeat);
  EXPECT_EQ(P("RUD_3_POS"), 16383.0 - 1638.0);
}

TEST_F(AutothrottlePanel, SpoilerLeverStopsAtItsEnds) {
  LoadPad();
  OpenPanels();
  Set("SpoilerLever", 16300);
  Left(kRud, 1);
  EXPECT_EQ(P("SpoilerLever"), 16384.0);
  Set("SpoilerLever", 1000);
  Right(kRud, 0);
  EXPECT_EQ(P("SpoilerLever"), 0.0);
}

TEST_F(AutothrottlePanel, LeverSlidersShowReverseAtMinusTenAndLeverTwoNeverBelowZero) {
  LoadPad();
  OpenPanels();
  Set("RUD_1_POS", -1.0);
  Set("RUD_2_POS", -1.0);
  Set("RUD_3_POS", 16384.0);
  EXPECT_EQ(Element(kRud, 2).y, -10.0);
  EXPECT_EQ(Element(kRud, 3).y, 0.0);
  EXPECT_DOUBLE_EQ(Element(kRud, 4).y, 167.0);
}

TEST_F(AutothrottlePanel, EngageButtonEngagesAndDisengagesWithTheChime) {
  LoadPad();
  Prepare();
  OpenPanels();
  Set("SORB_at_g3", 0);
  Set("SORB_at_g2", 0);
  Left(kPult, kEngageArea);
  EXPECT_EQ(P("AT_ON"), 0.0);
  Left(kPult, 1);  // channel 2 on
  Left(kPult, kEngageArea);
  EXPECT_EQ(P("AT_ON"), 1.0);
  EXPECT_EQ(P("SORB_at_rezim"), 2.0);
  Left(kPult, kEngageArea);
  EXPECT_EQ(P("AT_ON"), 0.0);
  EXPECT_EQ(P("SORB_at_rezim"), 1.0);
  EXPECT_EQ(P("AtOffSignal"), 1.0);
  // The next update chimes, although its start clears the events of the previous one.
  Tick();
  EXPECT_EQ(P("AtOffTicks"), 21.0);
  EXPECT_EQ(P("AbsuSpeaker2Request1"), 1.0);
}

TEST_F(AutothrottlePanel, GuardedPowerSwitchAndTheCoversClosingTogether) {
  LoadPad();
  OpenPanels();
  Left(kPult, kPowerArea);  // cover closed: nothing
  EXPECT_EQ(P("SORB_at_podg_key"), 0.0);
  Right(kPult, kPowerArea);
  Right(kPult, 5);  // the channel selector's cover
  ASSERT_EQ(P("AtPowerCoverOpen"), 1.0);
  ASSERT_EQ(P("AtChannelCoverOpen"), 1.0);
  Left(kPult, kPowerArea);
  EXPECT_EQ(P("SORB_at_podg_key"), 1.0);
  Left(kPult, 6);
  EXPECT_EQ(P("SORB_at_kanal_key"), 2.0);
  Tick(360);
  EXPECT_EQ(P("AtPowerCoverOpen"), 1.0);
  Tick();
  EXPECT_EQ(P("AtPowerCoverOpen"), 0.0);
  EXPECT_EQ(P("AtChannelCoverOpen"), 0.0);
  EXPECT_EQ(P("SORB_at_podg_key"), 1.0);  // the switch keeps its position
}

TEST_F(AutothrottlePanel, WheelChangesTheSelectedSpeedOnlyWhileEngaged) {
  LoadPad();
  Prepare();
  OpenPanels();
  Set("SORB_at_usi_key", 1);
  Set("SORB_at_usi_ind_pos", 500.0);
  Left(kPult, kWheelUpArea);
  EXPECT_EQ(P("SORB_at_usi_ind_pos"), 500.0);
  EXPECT_EQ(P("AtIasWheelImage"), 2.0);
  Left(kPult, kEngageArea);
  ASSERT_EQ(P("AT_ON"), 1.0);
  Set("SORB_at_usi_ind_pos", 1000.0);
  Left(kPult, kWheelUpArea);
  EXPECT_EQ(P("SORB_at_usi_ind_pos"), 1000.0);
  Left(kPult, kWheelDownArea);
  EXPECT_EQ(P("SORB_at_usi_ind_pos"), 999.0);
  EXPECT_EQ(P("AtIasWheelImage"), 0.0);
  Tick(12);
  EXPECT_EQ(P("AtIasWheelImage"), 1.0);
}

TEST_F(AutothrottlePanel, ChannelLampTestPutsTheLampsOutOnlyWhenHeldLong) {
  LoadPad();
  Prepare();
  OpenPanels();
  Set("SORB_at_kanal_key", 1);
  Tick();
  ASSERT_EQ(Element(kPult, kAtChannel1Lamp).value, 0.0);
  ASSERT_EQ(Element(kPult, kAtChannel2Lamp).value, 0.0);
  ASSERT_TRUE(Hold(kPult, kLampTestArea, 99));
  EXPECT_EQ(P("AtChannelLampsOff"), 0.0);
  ASSERT_TRUE(Hold(kPult, kLampTestArea, 105));
  EXPECT_EQ(P("AtChannelLampsOff"), 1.0);
  EXPECT_EQ(Element(kPult, kAtChannel1Lamp).value, -1.0);
  Tick(24);
  EXPECT_EQ(P("AtChannelLampsOff"), 1.0);
  Tick(2);
  EXPECT_EQ(P("AtChannelLampsOff"), 0.0);
  EXPECT_EQ(Element(kPult, kAtChannel1Lamp).value, 0.0);
}

TEST_F(AutothrottlePanel, DirectorTestLasts22TicksAfterTheLastPress) {
  LoadPad();
  OpenPanels();
  Left(kPult, kDirectorTestArea);
  Tick();
  EXPECT_EQ(P("AtTestActive"), 1.0);
  Tick(20);
  Left(kPult, kDirectorTestArea);
  Tick(21);
  EXPECT_EQ(P("AtTestActive"), 1.0);
  Tick();
  EXPECT_EQ(P("AtTestActive"), 0.0);
}

class Stabilizer : public AbsuFixture {
 protected:
  void Buses(bool on) {
    WriteSlot(114, on ? 1.0 : 0.0);
    WriteSlot(115, on ? 1.0 : 0.0);
  }
  // Runs until the position stands still; the number of updates it moved.
  int RunToRest(int limit = 400) {
    int moved = 0;
    double last = P("SORB_stab_pos_zad");
    for (int i = 0; i < limit; ++i) {
      Tick();
      const double now = P("SORB_stab_pos_zad");
      if (now == last) return moved;
      EXPECT_LE(std::abs(now - last), 33.0);
      last = now;
      ++moved;
    }
    return moved;
  }
};

TEST_F(Stabilizer, RunsToThePresetsOfTheFlapBandsAndBackToZero) {
  ASSERT_TRUE(Load(kModule));
  Buses(true);
  Set("SORB_absu_zad_stab", 1);
  Tick(2);
  SetToken(328, 8000.0);  // the 28 band
  RunToRest();
  EXPECT_EQ(P("SORB_stab_pos_zad"), 4409.0);
  SetToken(328, 2000.0);  // a gap: the band stays
  Tick(5);
  EXPECT_EQ(P("SORB_stab_pos_zad"), 4409.0);
  SetToken(328, 12000.0);  // the 45 band
  RunToRest();
  EXPECT_EQ(P("SORB_stab_pos_zad"), 9056.0);

  // Retracted while the flaps are still out: down to the lower preset, then to zero.
  SetToken(907, 30.0);
  SetToken(328, 0.0);
  Tick(20);
  EXPECT_EQ(P("SORB_stab_pos_zad"), 9056.0);
  SetToken(907, 20.0);
  RunToRest();
  EXPECT_EQ(P("SORB_stab_pos_zad"), 4409.0);
  SetToken(907, 15.0);
  RunToRest();
  EXPECT_EQ(P("SORB_stab_pos_zad"), 0.0);
}

TEST_F(Stabilizer, StandsWithABusOffOrTheManualControlOn) {
  ASSERT_TRUE(Load(kModule));
  Buses(true);
  Set("SORB_absu_zad_stab", 1);
  Tick(2);
  SetToken(328, 8000.0);
  Tick(5);
  ASSERT_GT(P("SORB_stab_pos_zad"), 0.0);
  WriteSlot(115, 0.0);
  Tick(2);
  const double held = P("SORB_stab_pos_zad");
  Tick(5);
  EXPECT_EQ(P("SORB_stab_pos_zad"), held);

  WriteSlot(115, 1.0);
  Set("SORB_absu_zad_stab_ruchn", 1);
  Tick(5);
  EXPECT_EQ(P("SORB_stab_pos_zad"), held);
  // Switched back off, the manual latch holds until the handle moves.
  Set("SORB_absu_zad_stab_ruchn", 0);
  Tick(5);
  EXPECT_EQ(P("SORB_stab_pos_zad"), held);
  SetToken(328, 8100.0);
  Tick(2);
  EXPECT_GT(P("SORB_stab_pos_zad"), held);
}

}  // namespace
}  // namespace navcomplex
