/*
 * Defines the module's instrument-side copies, each starting at zero and each passed to VK_PROBE,
 * and fills them in PanelPowerFeed. Each call copies the heading-system switch positions, speeds
 * and attitudes across unchanged and steps the test switch's return timer once. It then forms each
 * autopilot lamp family's conditions once and hands the same values to all of that family's boards
 * through FeedBoard. FeedBoard sets every board's power flag from BusPower, so boards of one
 * family show identical lamps, and all boards show the same power.
 */
#include "power_feed.h"

#include "flight/absu_modes.h"
#include "flight/absu_pitch.h"
#include "flight/absu_warnings.h"
#include "flight/attitude.h"
#include "flight/gyros.h"
#include "frame/probe.h"
#include "navigation/air_data.h"
#include "navigation/doppler.h"
#include "navigation/heading.h"
#include "navigation/heading_panels.h"

namespace navcomplex {

// These hold 0 until the first PanelPowerFeed call, whatever the switches hold.
int32_t TksKorrBgmk1Power = 0;
VK_PROBE(TksKorrBgmk1Power);
int32_t TksKorrBgmk2Power = 0;
VK_PROBE(TksKorrBgmk2Power);
int32_t TksArret1Power = 0;
VK_PROBE(TksArret1Power);
int32_t TksArret2Power = 0;
VK_PROBE(TksArret2Power);
int32_t TksHeatingPower = 0;
VK_PROBE(TksHeatingPower);
int32_t PnpLeftGmkMode = 0;
VK_PROBE(PnpLeftGmkMode);
int32_t PnpRightGmkMode = 0;
VK_PROBE(PnpRightGmkMode);

// Speeds in km/h and attitudes in degrees, also 0 before the first feed.
double UsvpGroundSpeed = 0.0;
VK_PROBE(UsvpGroundSpeed);
double UsvpTrueAirspeed = 0.0;
VK_PROBE(UsvpTrueAirspeed);
double AdiLeftBank = 0.0;
VK_PROBE(AdiLeftBank);
double AdiLeftPitch = 0.0;
VK_PROBE(AdiLeftPitch);
double AdiRightBank = 0.0;
VK_PROBE(AdiRightBank);
double AdiRightPitch = 0.0;
VK_PROBE(AdiRightPitch);

// Each lamp family, 71 to 75, drives three boards: Tablo2NN, TablonnNN and Tablonn2NN. The 72 and
// 73 boards carry two lamps and the 74 and 75 boards carry one. Of the three 71 boards, only
// Tablonn71 carries a second lamp.
int32_t Tablo271Power = 0;
VK_PROBE(Tablo271Power);
int32_t Tablo271Lamp1 = 0;
VK_PROBE(Tablo271Lamp1);
int32_t Tablo272Power = 0;
VK_PROBE(Tablo272Power);
int32_t Tablo272Lamp1 = 0;
VK_PROBE(Tablo272Lamp1);
int32_t Tablo272Lamp2 = 0;
VK_PROBE(Tablo272Lamp2);
int32_t Tablo273Power = 0;
VK_PROBE(Tablo273Power);
int32_t Tablo273Lamp1 = 0;
VK_PROBE(Tablo273Lamp1);
int32_t Tablo273Lamp2 = 0;
VK_PROBE(Tablo273Lamp2);
int32_t Tablo274Power = 0;
VK_PROBE(Tablo274Power);
int32_t Tablo274Lamp1 = 0;
VK_PROBE(Tablo274Lamp1);
int32_t Tablo275Power = 0;
VK_PROBE(Tablo275Power);
int32_t Tablo275Lamp1 = 0;
VK_PROBE(Tablo275Lamp1);
int32_t Tablonn71Power = 0;
VK_PROBE(Tablonn71Power);
int32_t Tablonn71Lamp1 = 0;
VK_PROBE(Tablonn71Lamp1);
int32_t Tablonn71Lamp2 = 0;
VK_PROBE(Tablonn71Lamp2);
int32_t Tablonn72Power = 0;
VK_PROBE(Tablonn72Power);
int32_t Tablonn72Lamp1 = 0;
VK_PROBE(Tablonn72Lamp1);
int32_t Tablonn72Lamp2 = 0;
VK_PROBE(Tablonn72Lamp2);
int32_t Tablonn73Power = 0;
VK_PROBE(Tablonn73Power);
int32_t Tablonn73Lamp1 = 0;
VK_PROBE(Tablonn73Lamp1);
int32_t Tablonn73Lamp2 = 0;
VK_PROBE(Tablonn73Lamp2);
int32_t Tablonn74Power = 0;
VK_PROBE(Tablonn74Power);
int32_t Tablonn74Lamp1 = 0;
VK_PROBE(Tablonn74Lamp1);
int32_t Tablonn75Power = 0;
VK_PROBE(Tablonn75Power);
int32_t Tablonn75Lamp1 = 0;
VK_PROBE(Tablonn75Lamp1);
int32_t Tablonn271Power = 0;
VK_PROBE(Tablonn271Power);
int32_t Tablonn271Lamp1 = 0;
VK_PROBE(Tablonn271Lamp1);
int32_t Tablonn272Power = 0;
VK_PROBE(Tablonn272Power);
int32_t Tablonn272Lamp1 = 0;
VK_PROBE(Tablonn272Lamp1);
int32_t Tablonn272Lamp2 = 0;
VK_PROBE(Tablonn272Lamp2);
int32_t Tablonn273Power = 0;
VK_PROBE(Tablonn273Power);
int32_t Tablonn273Lamp1 = 0;
VK_PROBE(Tablonn273Lamp1);
int32_t Tablonn273Lamp2 = 0;
VK_PROBE(Tablonn273Lamp2);
int32_t Tablonn274Power = 0;
VK_PROBE(Tablonn274Power);
int32_t Tablonn274Lamp1 = 0;
VK_PROBE(Tablonn274Lamp1);
int32_t Tablonn275Power = 0;
VK_PROBE(Tablonn275Power);
int32_t Tablonn275Lamp1 = 0;
VK_PROBE(Tablonn275Lamp1);

namespace {

// The lamp conditions each board family shows.
struct BoardLamps {
  // Flag of the first lamp, as formed by Both or All.
  int32_t lamp1;
  // Flag of the second lamp. The one-lamp overload takes a plain value instead, so this field is
  // read only for two-lamp boards.
  int32_t lamp2;
};

// One board: its power flag is the bus power, then its lamps.
void FeedBoard(int32_t& power, int32_t& lamp1, int32_t lamp1Value) {
  // The power flag follows BusPower alone. Lamp values are stored as given and are not gated by
  // it, so a lamp flag can be 1 while the power flag is 0.
  power = BusPower;
  lamp1 = lamp1Value;
}

// Passes power and the first lamp to the one-lamp overload, so both overloads set power the same
// way, then sets the second lamp.
void FeedBoard(int32_t& power, int32_t& lamp1, int32_t& lamp2, const BoardLamps& lamps) {
  FeedBoard(power, lamp1, lamps.lamp1);
  lamp2 = lamps.lamp2;
}

}  // namespace

void TestSwitchReturn(int8_t& position, int8_t& timer) {
  // With the timer at 3, three calls leave it at 2, 1 and 0, and only the third call puts the
  // position back to 1. After that, calls return here at once and leave the position wherever the
  // switch is next moved.
  if (timer <= 0) return;
  --timer;
  if (timer == 0) position = 1;
}

// Every output is rewritten on each call from the inputs as they stand at that moment. The only
// state carried from call to call is the test switch's timer.
void PanelPowerFeed() {
  TksKorrBgmk1Power = SORB_azs_tks_korr_bgmk_o;
  TksKorrBgmk2Power = SORB_azs_tks_korr_bgmk_k;
  TksArret1Power = SORB_azs_tks_arret_o;
  TksArret2Power = SORB_azs_tks_arret_k;
  TksHeatingPower = SORB_azs_tks_obogrev;
  PnpLeftGmkMode = SORB_azs_tks_pnp_gmk_left;
  PnpRightGmkMode = SORB_azs_tks_pnp_gmk_right;

  UsvpGroundSpeed = DissGroundSpeed;
  UsvpTrueAirspeed = SvsTrueAirspeed;
  AdiLeftBank = AdiBank;
  AdiLeftPitch = AdiPitch;

  // Counts down once per call, so the timer's units are feed calls.
  TestSwitchReturn(BkkTestSwitch, BkkTestReturnTimer);

  AdiRightBank = AdiRightBankSrc;
  AdiRightPitch = AdiRightPitchSrc;

  // The 71 family blinks with the ground-configuration warning whether the autopilot is powered
  // or not; the 72 to 75 families light only while it is.
  const int32_t groundConfig = Both(AbsuGroundConfigLamp, AbsuBlinkPhase);
  // The second 71 lamp is AbsuLamp71b copied straight through. Unlike the first lamp, it does not
  // follow the blink phase either.
  const BoardLamps lamps71 = {groundConfig, AbsuLamp71b};
  const BoardLamps lamps72 = {Both(AbsuRollOffLamp, AbsuPowered),
                              Both(AbsuPitchOffLamp, AbsuPowered)};
  // The second 73 lamp needs the warning, the blink phase and power together. With
  // AbsuApproachWarnLamp 1 and AbsuPowered 1, it follows AbsuBlinkPhase: on at 1 and off at 0.
  const BoardLamps lamps73 = {Both(AbsuLamp73a, AbsuPowered),
                              All(AbsuApproachWarnLamp, AbsuBlinkPhase, AbsuPowered)};
  const int32_t lamp74 = Both(AbsuLocDevLamp, AbsuPowered);
  const int32_t lamp75 = Both(AbsuGlideDevLamp, AbsuPowered);

  // The 271 boards have one lamp and take only the blinking first 71 lamp.
  FeedBoard(Tablo271Power, Tablo271Lamp1, groundConfig);
  FeedBoard(Tablo272Power, Tablo272Lamp1, Tablo272Lamp2, lamps72);
  FeedBoard(Tablo273Power, Tablo273Lamp1, Tablo273Lamp2, lamps73);
  FeedBoard(Tablo274Power, Tablo274Lamp1, lamp74);
  FeedBoard(Tablo275Power, Tablo275Lamp1, lamp75);
  // Tablonn71 is the only board given both 71 lamps.
  FeedBoard(Tablonn71Power, Tablonn71Lamp1, Tablonn71Lamp2, lamps71);
  FeedBoard(Tablonn72Power, Tablonn72Lamp1, Tablonn72Lamp2, lamps72);
  FeedBoard(Tablonn73Power, Tablonn73Lamp1, Tablonn73Lamp2, lamps73);
  FeedBoard(Tablonn74Power, Tablonn74Lamp1, lamp74);
  FeedBoard(Tablonn75Power, Tablonn75Lamp1, lamp75);
  // The same single blinking lamp as Tablo271, from the same groundConfig value.
  FeedBoard(Tablonn271Power, Tablonn271Lamp1, groundConfig);
  FeedBoard(Tablonn272Power, Tablonn272Lamp1, Tablonn272Lamp2, lamps72);
  FeedBoard(Tablonn273Power, Tablonn273Lamp1, Tablonn273Lamp2, lamps73);
  FeedBoard(Tablonn274Power, Tablonn274Lamp1, lamp74);
  FeedBoard(Tablonn275Power, Tablonn275Lamp1, lamp75);
}

}  // namespace navcomplex
