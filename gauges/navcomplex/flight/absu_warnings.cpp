/*
 * Turns the autopilot's sensor, switch and mode-logic values into annunciator lamp flags and sound
 * requests, all held in the globals above. AbsuWarningsUpdate runs the watches in a fixed order,
 * so the approach warning sees this update's deviation lamps and the lamp reset can override it.
 * AbsuAlertsUpdate turns one-update event signals into chime and loudspeaker countdowns that raise
 * and drop the shared requests. BankLimitOf, SinkLimitOf, SinkWarns, OverspeedOf and FuelKgOf hold
 * no state and are called from the watches.
 */
#include "absu_warnings.h"

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/air_instruments.h"
#include "flight/autothrottle.h"
#include "flight/breakers.h"
#include "flight/lights.h"
#include "flight/radio_alt.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "navigation/kursmp.h"
#include "published_vars.h"
#include "sdk/panels.h"
#include "throttle.h"

namespace navcomplex {

int32_t AbsuBlinkPhase = 0;
VK_PROBE(AbsuBlinkPhase);
int32_t AbsuBankOverPos = 0;
VK_PROBE(AbsuBankOverPos);
int32_t AbsuBankOverNeg = 0;
VK_PROBE(AbsuBankOverNeg);
int32_t AbsuLocDevLamp = 0;
VK_PROBE(AbsuLocDevLamp);
int32_t AbsuGlideDevLamp = 0;
VK_PROBE(AbsuGlideDevLamp);
int32_t AbsuApproachWarnLamp = 0;
VK_PROBE(AbsuApproachWarnLamp);
int32_t AbsuRollOffLamp = 0;
VK_PROBE(AbsuRollOffLamp);
int32_t AbsuPitchOffLamp = 0;
VK_PROBE(AbsuPitchOffLamp);
int32_t AbsuLamp73a = 0;
VK_PROBE(AbsuLamp73a);
int32_t AbsuSinkWarning = 0;
VK_PROBE(AbsuSinkWarning);
int32_t AbsuGroundConfigLamp = 0;
VK_PROBE(AbsuGroundConfigLamp);

int32_t AbsuBlinkCounter = 0;
VK_PROBE(AbsuBlinkCounter);
double AbsuBankLimit = 33.0;
VK_PROBE(AbsuBankLimit);
double AbsuSinkLimit = 0.0;
VK_PROBE(AbsuSinkLimit);
double AbsuIasWarnLagged = 0.0;
VK_PROBE(AbsuIasWarnLagged);
double AbsuMachWarnLagged = 0.0;
VK_PROBE(AbsuMachWarnLagged);
double AbsuFuelKg = 0.0;
VK_PROBE(AbsuFuelKg);
int32_t AbsuDisconnectTicks = 0;
VK_PROBE(AbsuDisconnectTicks);
int32_t AbsuRollOffTicks = 0;
VK_PROBE(AbsuRollOffTicks);
int32_t AbsuPitchOffTicks = 0;
VK_PROBE(AbsuPitchOffTicks);
int32_t AtOffTicks = 0;
VK_PROBE(AtOffTicks);
int32_t AbsuBoosterAlertTicks = 0;
VK_PROBE(AbsuBoosterAlertTicks);
int32_t AbsuLocAlertTicks = 0;
VK_PROBE(AbsuLocAlertTicks);
int32_t AbsuPitchAlertTicks = 0;
VK_PROBE(AbsuPitchAlertTicks);
int32_t AbsuSpeakerTicks = 0;
VK_PROBE(AbsuSpeakerTicks);

int32_t AbsuSirenRequest = 0;
VK_PROBE(AbsuSirenRequest);
int32_t AbsuSiren2Request = 0;
VK_PROBE(AbsuSiren2Request);
int32_t AbsuSpeakerRequest = 0;
VK_PROBE(AbsuSpeakerRequest);
int32_t AbsuSpeaker2Request1 = 0;
VK_PROBE(AbsuSpeaker2Request1);
int32_t AbsuSpeaker2Request2 = 0;
VK_PROBE(AbsuSpeaker2Request2);
int32_t AbsuSpeaker2Request3 = 0;
VK_PROBE(AbsuSpeaker2Request3);

namespace {

// The blink phase flips every 10 updates, so one dark-and-lit cycle takes 20.
constexpr int32_t kBlinkUpdates = 10;
constexpr int32_t kChimeTicks = 22;
constexpr int32_t kAlertTicks = 144;
constexpr double kDeviationHeight = 100.0;  // m: the deviation lamps are watched below it
constexpr double kGlideDeviationLimit = 52.0;
constexpr double kLocDeviationLimit = 45.0;
constexpr double kApproachWarnHeight = 60.0;
// The fraction of the gap that the lagged airspeed and Mach close per update while the simulation
// runs.
constexpr double kWarnLag = 0.05;
constexpr double kFuelLowKg = 2500.0;
constexpr double kTakeoffThrust = 14000.0;  // lever 1 above it sounds the configuration siren

// Host tokens re-read on each update; only var_value is used.
sdk::MODULE_VAR FuelLevelVar = {289, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR FuelCapacityVar = {290, nullptr, 0, 0.0, 0.0};

int32_t Flag(bool value) { return value ? 1 : 0; }

// The sum of the three lever-high flags reaching 2, which is two levers high when each flag is 0
// or 1.
bool GoAroundThrustOnTwo() { return AtLeverHigh1 + AtLeverHigh2 + AtLeverHigh3 >= 2; }

void BlinkPhase() {
  // The counter runs 0..9; the tenth update resets it and toggles the phase.
  if (++AbsuBlinkCounter >= kBlinkUpdates) {
    AbsuBlinkCounter = 0;
    AbsuBlinkPhase = AbsuBlinkPhase == 1 ? 0 : 1;
  }
}

void Bank() {
  // Unpowered, the limit and both bank flags keep their last values.
  if (AbsuPowered != 1) return;
  // The previous limit is passed back so that at exactly 250 m with the approach switch on it
  // stays as it was.
  AbsuBankLimit =
      BankLimitOf(SORB_absu_pult_key_p_pos == 1, AbsuRadioAltitude, AbsuIasFiltered, AbsuBankLimit);
  AbsuBankOverPos = Flag(AbsuBank > AbsuBankLimit);
  AbsuBankOverNeg = Flag(AbsuBank < -AbsuBankLimit);
}

// One deviation lamp: set beyond its limit below 100 m in its mode, put out by the radio
// altimeter's test or go-around thrust on two engines.
void DeviationLamp(int32_t& lamp, bool inMode, double deviation, double limit) {
  // The lamp latches: a deviation coming back inside the limit does not clear it.
  if (inMode && AbsuRadioAltitude < kDeviationHeight && (deviation > limit || deviation < -limit)) {
    lamp = 1;
  }
  // Checked after the set, so in the same update a reset wins; in this file it is the only way the
  // lamp goes out.
  if (Rv1TestActive == 1 || GoAroundThrustOnTwo()) lamp = 0;
}

void ApproachWarning() {
  // Latches like the deviation lamps, and only LampReset clears it; it needs pitch mode 6 and roll
  // mode 7 together below 60 m.
  if (AbsuRadioAltitude < kApproachWarnHeight && SORB_ap_tang_rezim == 6 &&
      SORB_ap_kren_rezim == 7 &&
      (AbsuRollOffLamp == 1 || AbsuPitchOffLamp == 1 || AbsuLocDevLamp == 1 ||
       AbsuGlideDevLamp == 1)) {
    AbsuApproachWarnLamp = 1;
  }
}

void Descent() {
  // Cleared first, so with the radio altimeter breaker or either power source off both flags read
  // 0, while AbsuSinkLimit keeps its last value.
  AbsuSinkWarning = 0;
  AbsuSirenRequest = 0;
  if (SORB_rv_5m_num1_azs_rv != 1 || InDcPower != 1 || InBus5Powered != 1) return;
  AbsuSinkLimit = SinkLimitOf(AbsuRadioAltitude);
  if (SinkWarns(AbsuGearHandleZero == 1, AbsuRadioAltitude, AbsuVsMs, AbsuSinkLimit,
                OnGround == 1)) {
    AbsuSinkWarning = 1;
    AbsuSirenRequest = 1;
  }
}

void Speed() {
  // With AbsuSimRunning at 0 both lags freeze; at 1, an airspeed step from 400 to 500 km/h brings
  // the lagged value to 405 after one update.
  const double r = AbsuSimRunning;
  AbsuIasWarnLagged += (UsIAirspeed - AbsuIasWarnLagged) * kWarnLag * r;
  AbsuMachWarnLagged += (AbsuMach - AbsuMachWarnLagged) * kWarnLag * r;
  AbsuSpeaker2Request3 = Flag(OverspeedOf(AbsuAltitude, AbsuIasWarnLagged, AbsuMachWarnLagged));
}

void GroundConfiguration() {
  // Any one of these six conditions counts as a wrong take-off configuration.
  const bool wrong = ABSU_BUST_KRY == 1 || AbsuFlaps < 10.0 || SpoilerLever >= 101 ||
                     AZS_KOLESO == 0 || SORB_azs_koleso_on == 0 || AbsuToken868Flag == 1;
  if (OnGround == 1 && wrong) {
    AbsuGroundConfigLamp = 1;
    // On the ground the lamp shows by itself; the siren joins only while throttle lever 1 is above
    // 14000.
    AbsuSiren2Request = Flag(RUD_1_POS > kTakeoffThrust);
  } else {
    AbsuGroundConfigLamp = 0;
    AbsuSiren2Request = 0;
  }
}

void Fuel() {
  frame::host::lookup_var(&FuelLevelVar);
  frame::host::lookup_var(&FuelCapacityVar);
  AbsuFuelKg = FuelKgOf(FuelCapacityVar.var_value, FuelLevelVar.var_value);
  // The fuel chime request follows the level on every update, with no hysteresis.
  AbsuSpeaker2Request2 = Flag(AbsuFuelKg < kFuelLowKg);
}

// A channel switch turned off puts out its channel's lamp, and the approach warning when the
// other channel shows nothing.
void LampReset() {
  if (SORB_absu_pult_key_kren == 0) {
    AbsuRollOffLamp = 0;
    if (AbsuPitchOffLamp + AbsuGlideDevLamp == 0) {
      AbsuApproachWarnLamp = 0;
      AbsuLamp73a = 0;
    }
  }
  if (SORB_absu_pult_key_tang == 0) {
    AbsuPitchOffLamp = 0;
    if (AbsuRollOffLamp + AbsuLocDevLamp == 0) {
      AbsuApproachWarnLamp = 0;
      AbsuLamp73a = 0;
    }
  }
}

// One chime: its countdown of 22 updates from its event, the event's update the first; true on
// the update it runs out. The events are the mode logic's, cleared at the start of each update.
bool Chime(int32_t signal, int32_t& ticks) {
  if (signal == 1) {
    ticks = kChimeTicks;
    AbsuSpeaker2Request1 = 1;
  }
  // Decrementing on the event's update makes it the first of the 22; a countdown already at 0
  // returns false and stays at 0.
  return ticks > 0 && --ticks == 0;
}

// One loudspeaker alert: 144 updates from its event, the event's update the first.
void Alert(int32_t signal, int32_t& ticks) {
  if (signal == 1) {
    ticks = kAlertTicks;
    AbsuSpeakerRequest = 1;
  }
  // The loudspeaker request is not dropped here; AbsuAlertsUpdate clears it once all alert
  // countdowns are 0.
  if (ticks > 0) --ticks;
}

}  // namespace

double BankLimitOf(bool approachSwitch, double radioAltitude, double iasKmh, double limit) {
  if (approachSwitch) {
    if (radioAltitude < 250.0) return 15.0;
    if (radioAltitude > 250.0) return 33.0;
    return limit;
  }
  return iasKmh <= 300.0 ? 15.0 : 33.0;
}

// Example: at 50 m the limit is -7.0 m/s and at 600 m about -15.0 m/s, so it grows more negative
// with height.
double SinkLimitOf(double radioAltitude) { return -((radioAltitude - 50.0) * 0.014545 + 7.0); }

bool SinkWarns(bool gearHandleZero, double radioAltitude, double vsMs, double limit,
               bool onGround) {
  if (onGround) return false;
  // With the gear handle at zero, any descent at all warns below 250 m, whatever the rate limit.
  if (gearHandleZero && radioAltitude < 250.0 && vsMs < 0.0) return true;
  return radioAltitude > 50.0 && radioAltitude < 600.0 && vsMs < limit;
}

bool OverspeedOf(double altitude, double iasKmh, double mach) {
  // At exactly 7000 m or 10300 m no band matches, and the result is false.
  if (altitude < 7000.0) return iasKmh > 606.0;
  if (altitude > 7000.0 && altitude < 10300.0) return iasKmh > 581.0;
  if (altitude > 10300.0) return mach >= 0.87;
  return false;
}

double FuelKgOf(double capacity, double level) {
  // Example: capacity 1000 and level 8388608 give 1000 × 6.699219 × 0.453592, about 3039 kg.
  return capacity * (level / 8388608.0) * 6.699219 * 0.453592;
}

void AbsuWarningsUpdate() {
  // Order matters: ApproachWarning reads the deviation lamps set just above, and LampReset runs
  // last so that a switched-off channel clears an approach warning set in this same update.
  BlinkPhase();
  Bank();
  DeviationLamp(AbsuGlideDevLamp, SORB_stu_tang_rezim == 6, Nav1GlideToken, kGlideDeviationLimit);
  DeviationLamp(AbsuLocDevLamp, SORB_stu_kren_rezim == 7, Nav1Token, kLocDeviationLimit);
  ApproachWarning();
  Descent();
  Speed();
  GroundConfiguration();
  Fuel();
  LampReset();
}

void AbsuAlertsUpdate() {
  // The four chimes share one request: it ends when one runs out and none of the others still
  // runs, so each keeps its own length.
  bool chimeEnded = Chime(AbsuDisconnectSignal, AbsuDisconnectTicks);
  // A booster loss lights both channel-off lamps and starts its own 144-update alert.
  if (AbsuBoosterLossSignal == 1) {
    AbsuPitchOffLamp = 1;
    AbsuRollOffLamp = 1;
  }
  Alert(AbsuBoosterLossSignal, AbsuBoosterAlertTicks);
  // Chime stays the left operand of || so every countdown is called and decremented on each
  // update, whatever chimeEnded already holds.
  chimeEnded = Chime(AbsuRollOffSignal, AbsuRollOffTicks) || chimeEnded;
  if (AbsuLocLostSignal == 1) AbsuRollOffLamp = 1;
  Alert(AbsuLocLostSignal, AbsuLocAlertTicks);
  chimeEnded = Chime(AbsuPitchOffSignal, AbsuPitchOffTicks) || chimeEnded;
  if (AbsuPitchModeLostSignal == 1) AbsuPitchOffLamp = 1;
  Alert(AbsuPitchModeLostSignal, AbsuPitchAlertTicks);
  chimeEnded = Chime(AtOffSignal, AtOffTicks) || chimeEnded;
  if (AtChannelLossSignal == 1) {
    // This alert has no Alert call: its countdown is set here and decremented below.
    AbsuSpeakerTicks = kAlertTicks;
    AbsuSpeakerRequest = 1;
  }

  // Example: if the disconnect chime ends while the roll-off chime still has ticks, the request
  // stays up until that one ends too.
  if (chimeEnded && AbsuDisconnectTicks == 0 && AbsuRollOffTicks == 0 && AbsuPitchOffTicks == 0 &&
      AtOffTicks == 0) {
    AbsuSpeaker2Request1 = 0;
  }

  if (AbsuSpeakerTicks > 0) --AbsuSpeakerTicks;
  // AbsuSpeakerTicks is decremented first, so on its last tick the request drops in the same
  // update.
  if (AbsuPitchAlertTicks == 0 && AbsuLocAlertTicks == 0 && AbsuBoosterAlertTicks == 0 &&
      AbsuSpeakerTicks == 0) {
    AbsuSpeakerRequest = 0;
  }
  // Zeroed after the request check, so a channel that is switched off silences its alert from the
  // next update, provided the other countdowns are also 0.
  if (SORB_absu_pult_key_kren == 0) AbsuLocAlertTicks = 0;
  if (SORB_absu_pult_key_tang == 0) AbsuPitchAlertTicks = 0;
}

}  // namespace navcomplex
