/*
 * Computes the flight instruments' values from host tokens and autopilot globals, with one update
 * function per instrument, and builds the gauges whose element callbacks read those globals back.
 * The pure formulas at the top do the scaling and clamping. The update functions add the lookups,
 * the power checks and the hold of the last finite value. The gauge callbacks only map the stored
 * values to needle angles or offsets. The two airspeed indicators share one token record and one
 * gauge template and differ only in the globals bound as template arguments.
 */
#include "air_instruments.h"

#include <algorithm>
#include <cmath>

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "flight/absu_modes.h"
#include "flight/absu_pitch.h"
#include "flight/absu_warnings.h"
#include "flight/autothrottle_panel.h"
#include "flight/breakers.h"
#include "flight/instrument_gauges.h"
#include "frame/convert.h"
#include "frame/exchanger_slots.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "module.h"
#include "navigation/air_data.h"
#include "navigation/heading.h"

namespace navcomplex {

double UsIAirspeed = 125.0;
VK_PROBE(UsIAirspeed);
double UsI2pAirspeed = 125.0;
VK_PROBE(UsI2pAirspeed);
double UmMach = 0.0;
VK_PROBE(UmMach);
double UmTestOffset = 0.0;
VK_PROBE(UmTestOffset);
double AuaspRawAlpha = 0.0;
VK_PROBE(AuaspRawAlpha);
double AuaspAlpha = 0.0;
VK_PROBE(AuaspAlpha);
int32_t AuaspAlphaMoving = 0;
VK_PROBE(AuaspAlphaMoving);
double AuaspG = 0.0;
VK_PROBE(AuaspG);
double AuaspLoadFactor = 0.0;
VK_PROBE(AuaspLoadFactor);
double AuaspSectorTarget = 14.0;
VK_PROBE(AuaspSectorTarget);
double AuaspSector = 14.0;
VK_PROBE(AuaspSector);
double AuaspGNeedle = 0.0;
VK_PROBE(AuaspGNeedle);
double AuaspMinGPointer = 0.0;
VK_PROBE(AuaspMinGPointer);
double AuaspMaxGPointer = 0.0;
VK_PROBE(AuaspMaxGPointer);
int32_t AuaspAlphaWarn = 0;
VK_PROBE(AuaspAlphaWarn);
int32_t AuaspGWarn = 0;
VK_PROBE(AuaspGWarn);
int32_t AuaspTimer = 0;
VK_PROBE(AuaspTimer);
double EupNeedle = -90.0;
VK_PROBE(EupNeedle);
double UpsValue1 = 0.0;
VK_PROBE(UpsValue1);
double UpsValue2 = 0.0;
VK_PROBE(UpsValue2);

// ---- formulas -----------------------------------------------------------------------------------

double AirspeedKmh(double knots) {
  // Knots times 1.852 gives km/h, held to 125..1000, so 50 kt (92.6 km/h) shows 125.
  double v = knots * 1.852;
  if (v > 1000.0) v = 1000.0;
  if (v < 125.0) v = 125.0;
  return v;
}

double MachTestStep(double mach, double offset, bool button) {
  constexpr double kStep = 0.02;  // Mach per tick
  constexpr double kTop = 0.8;    // the sweep's end
  if (button) {
    // While the button is held, the offset grows 0.02 per tick but never takes mach + offset past
    // 0.8: with mach 0.75 and offset 0.04, 0.06 would give 0.81, so the offset becomes 0.05.
    offset += kStep;
    if (mach + offset > kTop) offset = kTop - mach;
    return offset;
  }
  // Once released, the offset shrinks 0.02 per tick while it is above 0.01, then drops to 0.
  return offset > 0.01 ? offset - kStep : 0.0;
}

double MachNeedle(double mach, double offset, bool button) {
  // The offset is added while the button is held or the sweep is still returning; Mach 0.5 alone
  // gives 0.5 × 360 + 36 = 216, and from Mach 0.9 up the needle stays at 360.
  const double shown = button || offset > 0.01 ? mach + offset : mach;
  return std::min(shown * 360.0 + 36.0, 360.0);
}

double SectorTarget(double flaps, double mach, double previous) {
  // Flaps strictly inside 2..20 or 20..35 fix the target; flaps at exactly 2, 20 or 35, or outside
  // both bands, fall through to the Mach rules.
  if (flaps > 2.0 && flaps < 20.0) return 13.0;
  if (flaps > 20.0 && flaps < 35.0) return 12.0;
  if (mach < 0.6) return 12.0;
  // The target falls from 12 at Mach 0.6 to 8.8 at 0.7 (Mach 0.65 gives 10.4), then more slowly
  // (Mach 0.8 gives 7.7); at exactly 0.6 or 0.7 the previous target is kept.
  if (mach > 0.6 && mach < 0.7) return 12.0 - (mach - 0.6) * 32.0;
  if (mach > 0.7) return 8.8 - (mach - 0.7) * 11.0;
  return previous;
}

double SectorStep(double sector, double target) {
  constexpr double kSnap = 0.05;
  constexpr double kRate = 0.03;  // degrees per tick
  const double d = sector - target;
  // Moves 0.03 per tick toward the target and snaps onto it once within 0.05; going from 14 to 12
  // takes about 67 ticks.
  if (d >= kSnap) return sector - kRate;
  if (d <= -kSnap) return sector + kRate;
  return target;
}

// The load factor is held to -1..3 and mapped at 45 degrees per g, reversed: 1 g gives 0, 3 g
// gives -90 and -1 g gives 90.
double GNeedle(double g) { return -std::clamp(g, -1.0, 3.0) * 45.0 + 45.0; }

double TurnNeedle(double token70, bool powered) {
  // Held to ±30 while the breaker is on, and centred at 0 otherwise.
  return powered ? std::clamp(token70 * 0.0735, -30.0, 30.0) : 0.0;
}

// ---- updates ------------------------------------------------------------------------------------

namespace {

// Token records refreshed by the lookups in the update functions and, for the ball, by the gauge
// callback.
sdk::MODULE_VAR AirspeedVar61 = {61, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR MachVar = {64, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR AlphaVar = {789, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR LoadFactorVar = {351, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR GroundVar = {60, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR TurnVar = {70, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR BallVar = {69, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR ControlVar = {783, nullptr, 0, 0.0, 0.0};

int32_t AuaspOnGround = 0;  // token 60 as last read whole
VK_PROBE(AuaspOnGround);
int32_t CustomEupId = -1;  // "CUSTOM_EUP", found or made at the first update
VK_PROBE(CustomEupId);

// The test switch at 2 forces these values; 2.4 exceeds the 2.3 warning limit, so the load-factor
// warning lights during the test.
constexpr double kTestAlpha = 11.0;  // degrees, the test switch up
constexpr double kTestG = 2.4;
constexpr double kGWarnLimit = 2.3;
constexpr double kAlphaWarnMargin = 0.5;  // degrees below the sector

}  // namespace

// An airspeed token that is no number leaves the needle, and the indices that follow it, where
// they were.
void UsIUpdate() {
  frame::host::lookup_var(&AirspeedVar61);
  UsIAirspeed = frame::FiniteOr(AirspeedKmh(AirspeedVar61.var_value), UsIAirspeed);
}

void UsI2pUpdate() {
  // Shares AirspeedVar61 with the first indicator, so both read the same token during their own
  // updates.
  frame::host::lookup_var(&AirspeedVar61);
  UsI2pAirspeed = frame::FiniteOr(AirspeedKmh(AirspeedVar61.var_value), UsI2pAirspeed);
}

void Um1Update() {
  // Without power the Mach value and the test offset stay frozen where they were.
  if (SvsPowered != 1) return;
  frame::host::lookup_var(&MachVar);
  UmMach = MachVar.var_value / 65536.0 * 3.2;
  UmTestOffset =
      frame::FiniteOr(MachTestStep(UmMach, UmTestOffset, SvsTestButton == 1), UmTestOffset);
}

void AuaspUpdate() {
  // p is 1 only when both the breaker and the bus are powered, and it gates every warning below.
  const int32_t p = SORB_azs_auasp == 1 && BusPower == 1 ? 1 : 0;
  // The getter taken once for the three tokens; an empty slot leaves their values as they were.
  if (const auto lookup = frame::host::LookupService()) {
    lookup(&AlphaVar);
    lookup(&LoadFactorVar);
    lookup(&GroundVar);
  }
  // The angle is converted at 57.29578 degrees per radian, then raised by 3.5.
  AuaspRawAlpha = AlphaVar.var_value * 57.29578 + 3.5;
  const double g = LoadFactorVar.var_value / 620.0;
  // The factor handed to LagStep is 0.05 when g falls below the current value, and 0.25 when it
  // rises or holds.
  AuaspLoadFactor = LagStep(AuaspLoadFactor, g, g < AuaspLoadFactor ? 0.05 : 0.25);
  frame::CheckedTrunc(GroundVar.var_value, AuaspOnGround);
  // The needle moves when the instrument is powered and airborne, or powered on the ground with
  // the host pitch below -1.
  AuaspAlphaMoving =
      p == 1 && (AuaspOnGround == 0 || (AuaspOnGround == 1 && AbsuHostPitch < -1.0)) ? 1 : 0;
  if (p == 1) {
    AuaspG = LagStep(AuaspG, g, 0.05);
    // The sector steps toward the target left by the previous update, and only then is the target
    // recomputed, so a new target takes effect one update later.
    AuaspSector = frame::FiniteOr(SectorStep(AuaspSector, AuaspSectorTarget), AuaspSector);
    AuaspSectorTarget = SectorTarget(AbsuFlaps, SvsOutput2, AuaspSectorTarget);
  }
  // With the test switch at 0 the lag runs, but the assignment below then sets the angle to 0 in
  // the same update.
  if (AuaspAlphaMoving == 1 || (AuaspTestSwitch == 0 && p == 1)) {
    AuaspAlpha = LagStep(AuaspAlpha, AuaspRawAlpha, 0.05);
  }
  // Test position 2 overrides the lagged values after they are computed; unpowered, neither branch
  // runs and the values hold.
  if (p == 1 && AuaspTestSwitch == 2) {
    AuaspSectorTarget = kTestAlpha;
    AuaspG = kTestG;
    AuaspAlpha = kTestAlpha;
  } else if (p == 1 && AuaspTestSwitch == 0) {
    AuaspAlpha = 0.0;
  }
  // The angle warning lights once the angle comes within 0.5 degrees of the sector or passes it:
  // sector 12 and angle 11.6 leave 0.4, so it warns. Unpowered, p makes both warnings 0.
  AuaspAlphaWarn = AuaspSector - AuaspAlpha >= kAlphaWarnMargin ? 0 : p;
  AuaspGWarn = AuaspG <= kGWarnLimit ? 0 : p;
  AuaspGNeedle = GNeedle(AuaspG);
  // A running timer resets both pointers onto the needle when it reaches 0.
  if (AuaspTimer > 0) {
    --AuaspTimer;
    if (AuaspTimer == 0) AuaspMinGPointer = AuaspMaxGPointer = AuaspGNeedle;
  }
  // The needle angle falls as g rises, so the minimum pointer follows the largest angle (the
  // lowest g reached) and the maximum pointer follows the smallest angle (the highest g).
  if (AuaspMinGPointer < AuaspGNeedle) AuaspMinGPointer = AuaspGNeedle;
  if (AuaspMaxGPointer > AuaspGNeedle) AuaspMaxGPointer = AuaspGNeedle;
}

void EupUpdate() {
  frame::host::lookup_var(&TurnVar);
  EupNeedle = TurnNeedle(TurnVar.var_value, SORB_azs_eup == 1);
  // Looked up first, then registered if absent; while both return -1, the check repeats on the
  // next update.
  if (CustomEupId == -1) {
    CustomEupId = frame::host::check_named_variable("CUSTOM_EUP");
    if (CustomEupId == -1) CustomEupId = frame::host::register_named_variable("CUSTOM_EUP");
  }
  // The unshifted needle, -30..30, becomes 0..512 for the named variable, so a centred needle (0)
  // gives 256.
  frame::host::set_named_variable_value(CustomEupId, (EupNeedle + 30.0) / 60.0 * 512.0);
  // Shifted by -90 after the named variable is set, so the gauge and the exchanger slot receive
  // -120..-60.
  EupNeedle -= 90.0;
  Exchanger.PublishSlot(frame::xchg::XchgTurnIndicatorValue, EupNeedle);
}

void UpsUpdate() {
  // Both the DC supply and bus 8 must be powered; otherwise both values are 0.
  if (InDcPower != 0 && InBus8Powered != 0) {
    UpsValue2 = AbsuElevatorToken;
    frame::host::lookup_var(&ControlVar);
    UpsValue1 = ControlVar.var_value;
  } else {
    UpsValue1 = UpsValue2 = 0.0;
  }
}

// ---- gauges -------------------------------------------------------------------------------------

namespace {

using namespace instruments;

constexpr uint32_t kBmpUsI = 0x5300;
constexpr uint32_t kBmpUsINeedle = 0x5301;
constexpr uint32_t kBmpUsIIndex = 0x5302;
constexpr uint32_t kBmpUm = 0x5303;
constexpr uint32_t kBmpUmNeedle = 0x5304;
constexpr uint32_t kBmpAuasp = 0x5305;
constexpr uint32_t kBmpAuaspSector = 0x5306;
constexpr uint32_t kBmpAuaspAlpha = 0x5307;
constexpr uint32_t kBmpAuaspOverlay1 = 0x5308;
constexpr uint32_t kBmpAuaspOverlay2 = 0x5309;
constexpr uint32_t kBmpAuaspG = 0x530A;
constexpr uint32_t kBmpAuaspPointer = 0x530B;
constexpr uint32_t kBmpAuaspLamp = 0x530C;
constexpr uint32_t kBmpEup = 0x530D;
constexpr uint32_t kBmpEupBall = 0x530E;
constexpr uint32_t kBmpEupNeedle = 0x530F;
constexpr uint32_t kBmpIn3 = 0x5310;
constexpr uint32_t kBmpIn3Slider = 0x5311;
constexpr uint32_t kBmpUps = 0x5312;
constexpr uint32_t kBmpUpsNeedle = 0x5313;
constexpr uint32_t kBmpUpsCover = 0x5314;
// The dial faces, drawn over each instrument's background.
constexpr uint32_t kBmpUsIFace = 0x5315;
constexpr uint32_t kBmpUmFace = 0x5316;
constexpr uint32_t kBmpAuaspFace = 0x5317;
constexpr uint32_t kBmpEupFace = 0x5318;
constexpr uint32_t kBmpIn3Face = 0x5319;

// The airspeed global is a reference template parameter, so each indicator instantiates its own
// callback.
template <double& Airspeed>
double SpeedNeedle(sdk::ElementHeader*) {
  return AirspeedNeedle(Airspeed);
}
template <double& Index>
double IndexNeedle(sdk::ElementHeader*) {
  return AirspeedNeedle(Index);
}
double MachNeedleValue(sdk::ElementHeader*) {
  return MachNeedle(UmMach, UmTestOffset, SvsTestButton == 1);
}
// The sprite turns 12 degrees per degree of sector, so a sector of 14 gives -12.
double SectorTurn(sdk::ElementHeader*) { return AuaspSector * 12.0 - 180.0; }
double AlphaNeedle(sdk::ElementHeader*) { return AuaspAlpha * 12.0 + 90.0; }
double GNeedleValue(sdk::ElementHeader*) { return AuaspGNeedle; }
double MinPointer(sdk::ElementHeader*) { return AuaspMinGPointer; }
double MaxPointer(sdk::ElementHeader*) { return AuaspMaxGPointer; }
double AuaspLamp(sdk::ElementHeader*) {
  // -1 keeps the lamp dark; during a warning the value follows the blink phase, giving -1 or 0, so
  // the lamp blinks.
  return AuaspAlphaWarn == 0 && AuaspGWarn == 0 ? -1.0 : AbsuBlinkPhase - 1.0;
}
// Each knob brings its pointer 5 degrees back toward the needle.
int32_t MinPointerKnob(sdk::PixPoint*, uint32_t) {
  // The max and min bounds stop each pointer on the needle, so repeated clicks beyond that leave
  // it there.
  AuaspMinGPointer = std::max(AuaspMinGPointer - 5.0, AuaspGNeedle);
  return 1;
}
int32_t MaxPointerKnob(sdk::PixPoint*, uint32_t) {
  AuaspMaxGPointer = std::min(AuaspMaxGPointer + 5.0, AuaspGNeedle);
  return 1;
}
double EupBall(sdk::MODULE_VAR& var) {
  frame::host::lookup_var(&var);
  // The ball token is held to ±80, so the ball moves at most 40 across and about 12.1 down.
  return std::clamp(var.var_value, -80.0, 80.0);
}
double EupBallX(sdk::ElementHeader*) { return EupBall(BallVar) * 0.5; }
double EupBallY(sdk::ElementHeader*) { return EupBall(BallVar) * 0.151515; }
double EupNeedleValue(sdk::ElementHeader*) { return EupNeedle; }
// The pitch steering actuator's command while the autopilot is powered, else centred.
double In3Value(sdk::ElementHeader*) {
  // The command is scaled by 0.672 and held to ±30.
  return AbsuPowered != 0 ? std::clamp(AbsuRa56PitchCmd * 0.672, -30.0, 30.0) : 0.0;
}
double UpsNeedle1(sdk::ElementHeader*) {
  // A UpsValue1 of 0 gives 180; the deflection also scales with UpsPercent, and at 100 an input of
  // 3.1415926 turns the needle 2700.
  return -UpsValue1 / 3.1415926 * UpsPercent / 100.0 * 2700.0 + 180.0;
}
double UpsNeedle2(sdk::ElementHeader*) { return -UpsValue2 * 0.00354; }

template <double& Airspeed, double& Index>
frame::GaugeDef UsIDef(const char* name) {
  return {
      .name = name,
      .sizeMm = 100,
      .elements =
          {
              Overlay(kBmpUsI),
              Overlay(kBmpUsIFace),
              KnobNeedle(kBmpUsINeedle, 150, 150, frame::Shielded<SpeedNeedle<Airspeed>>, 10, 10),
              KnobNeedle(kBmpUsIIndex, 150, 150, frame::Shielded<IndexNeedle<Index>>, 10, 10),
          },
      .hasMouseTable = false,
  };
}

}  // namespace

sdk::GaugeHeader* UsIGauge() {
  // Built on the first call and kept, so later calls return the same header.
  static frame::Gauge gauge(UsIDef<UsIAirspeed, SORB_at_usi_ind_pos>("US_I"));
  return gauge.header();
}
sdk::GaugeHeader* UsI2pGauge() {
  static frame::Gauge gauge(UsIDef<UsI2pAirspeed, SORB_at_usi_2p_ind_pos>("US_I_2P"));
  return gauge.header();
}

sdk::GaugeHeader* Um1Gauge() {
  static frame::Gauge gauge({
      .name = "UM_1",
      .sizeMm = 100,
      .elements =
          {
              Overlay(kBmpUm),
              Overlay(kBmpUmFace),
              KnobNeedle(kBmpUmNeedle, 150, 150, frame::Shielded<MachNeedleValue>, 10, 10),
          },
      .hasMouseTable = false,
  });
  return gauge.header();
}

// Elements after the background: face, sector, angle-of-attack needle, two overlays, load-factor
// needle, minimum and maximum pointers, warning lamp.
sdk::GaugeHeader* AuaspGauge() {
  static frame::Gauge gauge({
      .name = "AUASP",
      .sizeMm = 100,
      .elements =
          {
              Overlay(kBmpAuasp),
              Overlay(kBmpAuaspFace),
              Sprite(kBmpAuaspSector, 40, 40, 110, 110, nullptr, nullptr,
                     frame::Shielded<SectorTurn>),
              KnobNeedle(kBmpAuaspAlpha, 150, 110, frame::Shielded<AlphaNeedle>, 10, 10),
              Overlay(kBmpAuaspOverlay1),
              Overlay(kBmpAuaspOverlay2),
              KnobNeedle(kBmpAuaspG, 150, 200, frame::Shielded<GNeedleValue>, 10, 10),
              KnobNeedle(kBmpAuaspPointer, 150, 200, frame::Shielded<MinPointer>, 10, 10),
              KnobNeedle(kBmpAuaspPointer, 150, 200, frame::Shielded<MaxPointer>, 10, 10),
              Icon(kBmpAuaspLamp, 1, 190, frame::Shielded<AuaspLamp>, 1, kLit),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(92, 92, 25, 50, sdk::kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<MinPointerKnob>),
              frame::MouseChild(117, 92, 25, 50, sdk::kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<MaxPointerKnob>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

// Elements after the background: face, ball, turn needle.
sdk::GaugeHeader* EupGauge() {
  static frame::Gauge gauge({
      .name = "EUP",
      .sizeMm = 100,
      .elements =
          {
              Overlay(kBmpEup),
              Overlay(kBmpEupFace),
              Sprite(kBmpEupBall, 40, 110, 0, 0, frame::Shielded<EupBallX>,
                     frame::Shielded<EupBallY>, nullptr),
              KnobNeedle(kBmpEupNeedle, 150, 150, frame::Shielded<EupNeedleValue>, 10, 10),
          },
      .hasMouseTable = false,
  });
  return gauge.header();
}

sdk::GaugeHeader* In3Gauge() {
  static frame::Gauge gauge({
      .name = "IN_3",
      .sizeMm = 50,
      .elements =
          {
              Overlay(kBmpIn3),
              Overlay(kBmpIn3Face),
              Slider(kBmpIn3Slider, 47, 66, frame::Shielded<In3Value>, nullptr),
          },
      .hasMouseTable = false,
  });
  return gauge.header();
}

// Elements: needle 1, needle 2, cover (the root is the first needle's dial).
sdk::GaugeHeader* UpsGauge() {
  static frame::Gauge gauge({
      .name = "UPS",
      .sizeMm = 75,
      .elements =
          {
              Overlay(kBmpUps),
              KnobNeedle(kBmpUpsNeedle, 110, 110, frame::Shielded<UpsNeedle1>, 10, 10),
              KnobNeedle(kBmpUpsNeedle, 110, 110, frame::Shielded<UpsNeedle2>, 10, 10),
              Overlay(kBmpUpsCover),
          },
      .hasMouseTable = false,
  });
  return gauge.header();
}

}  // namespace navcomplex
