/*
 * Runs the autothrottle. It engages and disengages on joystick commands, panel switches and the
 * ABSU bus power, keeps each speed index lagging its airspeed, and drives the three throttle
 * levers through a speed-hold law or fixed thrust steps. Each engine's state lives in separate
 * globals that an Engine record in kEngines binds together, so the loops treat engines 1 to 3
 * alike. SORB_at_rezim holds the mode: 0 off, 1 prepared, 2 speed hold, 3 go-around thrust, 4
 * stepping down; AT_ON marks engagement. AtBusPowerUpdate starts the preparation countdown that
 * AutothrottleUpdate ends, and AtAxesUpdate supplies the servo values AutothrottleUpdate reads.
 */
#include "autothrottle.h"

#include <algorithm>

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/air_instruments.h"
#include "flight/autothrottle_panel.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "input/joystick.h"
#include "sdk/panels.h"
#include "throttle.h"

namespace navcomplex {

// Airspeed minus the active selected speed, km/h; the indicators draw it with the sign inverted.
double AbsuSpeedIndex = 0.0;
VK_PROBE(AbsuSpeedIndex);

// Counts down the updates left of the preparation; SORB_at_podg_trig becomes 1 when it ends.
int32_t SORB_at_podg_dig = 0;
VK_PROBE(SORB_at_podg_dig);
int32_t SORB_at_podg_trig = 0;
VK_PROBE(SORB_at_podg_trig);
int32_t SORB_at_kanal_1 = 0;
VK_PROBE(SORB_at_kanal_1);
int32_t SORB_at_kanal_2 = 0;
VK_PROBE(SORB_at_kanal_2);

// The previous value is kept so AtBusPowerUpdate can act on rising and falling edges.
int32_t AbsuBus113Powered = 0;
VK_PROBE(AbsuBus113Powered);
int32_t AbsuBus113PoweredPrevious = 0;
VK_PROBE(AbsuBus113PoweredPrevious);
double AtLever1 = 0.0, AtLever2 = 0.0, AtLever3 = 0.0;
VK_PROBE(AtLever1);
VK_PROBE(AtLever2);
VK_PROBE(AtLever3);
int32_t AtLeverHigh1 = 0, AtLeverHigh2 = 0, AtLeverHigh3 = 0;
VK_PROBE(AtLeverHigh1);
VK_PROBE(AtLeverHigh2);
VK_PROBE(AtLeverHigh3);
double AtServo1 = 0.0, AtServo2 = 0.0, AtServo3 = 0.0;
VK_PROBE(AtServo1);
VK_PROBE(AtServo2);
VK_PROBE(AtServo3);
int32_t AtAxisIdle1 = 0, AtAxisIdle2 = 0, AtAxisIdle3 = 0;
VK_PROBE(AtAxisIdle1);
VK_PROBE(AtAxisIdle2);
VK_PROBE(AtAxisIdle3);
double AtOut1 = 0.0, AtOut2 = 0.0, AtOut3 = 0.0;
VK_PROBE(AtOut1);
VK_PROBE(AtOut2);
VK_PROBE(AtOut3);
// The integral term of the speed hold, per engine, kept within 0..kLeverFull.
double AtInteg1 = 0.0, AtInteg2 = 0.0, AtInteg3 = 0.0;
VK_PROBE(AtInteg1);
VK_PROBE(AtInteg2);
VK_PROBE(AtInteg3);
// 1 once a zero joystick output has been sent, so idle goes out only once.
int32_t AtIdleSent1 = 0, AtIdleSent2 = 0, AtIdleSent3 = 0;
VK_PROBE(AtIdleSent1);
VK_PROBE(AtIdleSent2);
VK_PROBE(AtIdleSent3);
double AtSpeedErrLagged = 0.0;
VK_PROBE(AtSpeedErrLagged);
double AtAccelLagged = 0.0;
VK_PROBE(AtAccelLagged);
double AtSpeedCmd = 0.0;
VK_PROBE(AtSpeedCmd);
// Kept so only a rising edge of the engage command toggles engagement.
int32_t AtEngageCommandPrevious = 0;
VK_PROBE(AtEngageCommandPrevious);

namespace {

constexpr int32_t kCmdDisengage = 2;
constexpr int32_t kCmdGoAround = 25;
constexpr int32_t kCmdEngage = 50;
constexpr int32_t kCmdSpeedUp = 51;
constexpr int32_t kCmdSpeedDown = 52;
// Set on the bus's rising edge; the preparation ends on the ninth AutothrottleUpdate after that.
constexpr int32_t kPrepareUpdates = 9;
constexpr double kLeverHigh = 0.98;    // host lever position counted as go-around thrust
constexpr double kAxisIdle = 800.0;    // joystick lever below it counts as pulled to idle
constexpr double kThrustStep = 500.0;  // per update in go-around thrust and idle
// Lever output at full travel; a host lever fraction of 1.0 maps to it.
constexpr double kLeverFull = 16384.0;
constexpr double kSpeedMin = 125.0;  // km/h
constexpr double kSpeedMax = 1000.0;
constexpr double kIndexLag = 0.15;
constexpr double kErrorLag = 0.01;
constexpr double kSpeedCmdLimit = 30.0;

sdk::MODULE_VAR Lever1Var = {558, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Lever2Var = {568, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Lever3Var = {578, nullptr, 0, 0.0, 0.0};

// One engine's lever channel: its state and what it is wired to.
struct Engine {
  double& lever;
  int32_t& high;
  double& servo;
  int32_t& axisIdle;
  double& out;
  double& integ;
  int32_t& idleSent;
  int32_t& channel;  // the panel's channel switch
  sdk::MODULE_VAR& token;
  int32_t axis;  // joystick channel
  uint32_t event;
};

Engine kEngines[3] = {
    {AtLever1, AtLeverHigh1, AtServo1, AtAxisIdle1, AtOut1, AtInteg1, AtIdleSent1, SORB_at_g1,
     Lever1Var, 4, kKeyThrottle1},
    {AtLever2, AtLeverHigh2, AtServo2, AtAxisIdle2, AtOut2, AtInteg2, AtIdleSent2, SORB_at_g2,
     Lever2Var, 5, kKeyThrottle2},
    {AtLever3, AtLeverHigh3, AtServo3, AtAxisIdle3, AtOut3, AtInteg3, AtIdleSent3, SORB_at_g3,
     Lever3Var, 6, kKeyThrottle3},
};

// 0 to 3; engagement and every mode above 1 need at least 2.
int32_t ChannelsOn() { return SORB_at_g1 + SORB_at_g2 + SORB_at_g3; }

// Clears engagement but leaves the mode passed in, normally 1 (prepared) or the preparation flag.
void Disengage(int32_t mode) {
  AT_ON = 0;
  SORB_at_rezim = static_cast<int8_t>(mode);
}

// Everything off: no power, or the power switch off.
void PowerDown() {
  SORB_at_podg_dig = 0;
  SORB_at_podg_trig = 0;
  SORB_at_rezim = 0;
  AT_ON = 0;
}

// The selected speed of the active source: the captain's with the source key at 1.
double& ActiveSelectedSpeed() {
  // Returns a reference, so the speed-up and speed-down commands change the chosen global itself.
  return SORB_at_usi_key == 1 ? SORB_at_usi_ind_pos : SORB_at_usi_2p_ind_pos;
}

}  // namespace

bool AtGoAroundThrustReached(int32_t leversHigh, int32_t channelsOn) {
  // For example, 2 high levers with 2 channels on gives true; 2 with 3 on gives false; 1 with 1 on
  // gives false.
  return leversHigh >= 2 && leversHigh == channelsOn;
}

AtHold AtHoldStep(double speedCmd, double accel, double integ, double gain, double lag, double r) {
  // Output = half the gained command minus acceleration, scaled by r, plus the integral; the
  // integral moves toward the output by lag × 4e-5 × r. With r at 0 both terms freeze and the
  // output equals the integral. Example: command 10, acceleration 2, gain 1, r 1 gives integral +
  // 4.
  const double out = (speedCmd - accel) * gain * 0.5 * r + integ;
  return {out, frame::FiniteOr(integ + (out - integ) * lag * 4e-5 * r, integ)};
}

void AtAxesUpdate() {
  for (Engine& e : kEngines) {
    // A servo keeps its last value while its axis is inactive.
    if (JoyAxisActive[e.axis] != 0) e.servo = AtServoOf(JoyAxisValue[e.axis]);
  }
}

void AtCommandsUpdate() {
  // An unassigned command counts as released.
  const int32_t engageNow = JoyCmdAssigned[kCmdEngage] == 1 ? JoyCmdState[kCmdEngage] : 0;
  if (engageNow > AtEngageCommandPrevious) {
    // Engaging needs the preparation finished, no go-around latch and at least two channels, and
    // always enters speed hold (2).
    if (AT_ON == 0 && SORB_at_podg_trig == 1 && AbsuGoAroundLatched == 0 && ChannelsOn() >= 2) {
      AT_ON = 1;
      SORB_at_rezim = 2;
    } else if (AT_ON == 1) {
      Disengage(SORB_at_podg_trig);
      AtOffSignal = 1;
    }
  }
  AtEngageCommandPrevious = engageNow;
  // The panel's request is consumed here and turned into one off signal.
  if (AtPanelOffRequest == 1) {
    AtPanelOffRequest = 0;
    AtOffSignal = 1;
  }

  if (AT_ON == 1) {
    double& selected = ActiveSelectedSpeed();
    // 1 km/h per update while held. The limits are checked before the step, so a value of 999.5
    // can reach 1000.5.
    if (JoyHeld(kCmdSpeedUp) && selected < kSpeedMax) selected += 1.0;
    if (JoyHeld(kCmdSpeedDown) && selected > kSpeedMin) selected -= 1.0;
  }
}

void AtBusPowerUpdate() {
  AbsuBus113Powered = InDcPower == 1 && InBus5Powered == 1 ? 1 : 0;
  // A rising edge with the power switch on starts the countdown.
  if (AbsuBus113Powered > AbsuBus113PoweredPrevious && SORB_at_podg_key == 1) {
    SORB_at_podg_dig = kPrepareUpdates;
  }
  // On a falling edge everything resets; the off signal is raised only if the autothrottle was
  // engaged.
  if (AbsuBus113Powered < AbsuBus113PoweredPrevious) {
    if (AT_ON == 1) AtOffSignal = 1;
    PowerDown();
  }
  AbsuBus113PoweredPrevious = AbsuBus113Powered;
}

void AtGoAroundEndUpdate() {
  const int32_t high = AtLeverHigh1 + AtLeverHigh2 + AtLeverHigh3;
  // Go-around ends, back to prepared, once at least two levers are high and their number equals
  // the channels on.
  if (SORB_at_rezim == 3 && AtGoAroundThrustReached(high, ChannelsOn())) Disengage(1);
}

void AutothrottleUpdate() {
  // AbsuSimRunning scales every lag and the hold law, so a 0 stops them all.
  const double r = AbsuSimRunning;

  // 1 to 3: the host levers, the outputs of the levers not held, the flags.
  for (Engine& e : kEngines) {
    frame::host::lookup_var(&e.token);
    e.lever = e.token.var_value;
  }
  // A negative host lever 2 is answered with a throttle-2 key event of 0.
  if (AtLever2 < 0.0) frame::host::trigger_key_event(kKeyThrottle2, 0);
  for (Engine& e : kEngines) {
    // While disengaged, the output follows the host lever, so the hold law starts from the real
    // lever position.
    if (AT_ON == 0) e.out = e.lever * kLeverFull;
    e.high = e.lever > kLeverHigh ? 1 : 0;
    e.axisIdle = JoyAxisActive[e.axis] != 0 && e.servo < kAxisIdle ? 1 : 0;
  }

  // 4 to 11: the mode rules.
  if (SORB_at_rezim == 3 && SORB_at_podg_trig * AT_ON == 0) Disengage(1);
  // Go-around thrust needs the held command, preparation, engagement, the ABSU preparation switch,
  // and the autopilot's roll and pitch modes at 7 and 6.
  if (JoyHeld(kCmdGoAround) && SORB_at_podg_trig == 1 && AT_ON == 1 && SORB_absu_podg_pos == 1 &&
      SORB_stu_kren_rezim == 7 && SORB_stu_tang_rezim == 6) {
    SORB_at_rezim = 3;
  }
  // Key 0 turns on channel 1 only, key 2 channel 2 only, and key 1 both.
  SORB_at_kanal_2 = SORB_at_kanal_key != 0 ? 1 : 0;
  SORB_at_kanal_1 = SORB_at_kanal_key != 2 ? 1 : 0;
  // Decrements only while positive, so a countdown of 9 makes the autothrottle prepared (mode 1)
  // on its ninth update.
  if (SORB_at_podg_dig > 0 && --SORB_at_podg_dig == 0) {
    SORB_at_podg_trig = 1;
    SORB_at_rezim = 1;
  }
  // While the power switch is off, this resets everything on every update; the off signal is
  // raised only from mode 2 or above.
  if (SORB_at_podg_key == 0) {
    if (SORB_at_rezim > 1) AtOffSignal = 1;
    PowerDown();
  }
  if (ChannelsOn() < 2 && SORB_at_rezim > 1) {
    Disengage(SORB_at_podg_trig);
    AtChannelLossSignal = 1;
  }
  // Pulling two or more joystick levers to idle leaves speed hold.
  if (SORB_at_rezim == 2 && AtAxisIdle1 + AtAxisIdle2 + AtAxisIdle3 > 1) {
    Disengage(1);
    AtOffSignal = 1;
  }
  if (SORB_at_rezim == 2 && JoyHeld(kCmdDisengage)) {
    Disengage(1);
    AtOffSignal = 1;
  }

  // 12, 13: the index of the active source stays where the crew set it while engaged; every
  // other index follows its airspeed.
  if (AT_ON == 0 || SORB_at_usi_key == 0) {
    // The index follows its airspeed unless the autothrottle is engaged on this source.
    SORB_at_usi_ind_pos = LagStep(SORB_at_usi_ind_pos, UsIAirspeed, kIndexLag * r);
  }
  if (AT_ON == 0 || SORB_at_usi_key == 1) {
    SORB_at_usi_2p_ind_pos = LagStep(SORB_at_usi_2p_ind_pos, UsI2pAirspeed, kIndexLag * r);
  }
  // Example: an airspeed of 420 with 400 selected gives 20.
  AbsuSpeedIndex = SORB_at_usi_key == 1 ? UsIAirspeed - SORB_at_usi_ind_pos
                                        : UsI2pAirspeed - SORB_at_usi_2p_ind_pos;
  AtSpeedErrLagged = LagStep(AtSpeedErrLagged, AbsuSpeedIndex, kErrorLag * r);
  AtAccelLagged = LagStep(AtAccelLagged, AbsuIasRate, kErrorLag * r);

  // 15 to 19: the law.
  if (SORB_at_rezim != 2) {
    // Outside speed hold, the integral tracks the output, so entering mode 2 starts without a step
    // in lever position.
    for (Engine& e : kEngines) e.integ = e.out;
  }
  // The command is opposite to the error: an error of 50 gives -30.
  AtSpeedCmd = std::clamp(-AtSpeedErrLagged, -kSpeedCmdLimit, kSpeedCmdLimit);
  for (Engine& e : kEngines) {
    if (SORB_at_rezim == 2 && e.channel == 1) {
      const AtHold hold =
          AtHoldStep(AtSpeedCmd, AtAccelLagged, e.integ, AtSpeedErrorGain, AtLeverLag, r);
      e.out = frame::FiniteOr(hold.out, e.out);
      e.integ = hold.integ;
    }
    e.integ = std::clamp(e.integ, 0.0, kLeverFull);
    // Steps of 500 take about 33 updates to cross the full 0..16384 travel.
    if (e.channel == 1 && SORB_at_rezim == 3) e.out += kThrustStep;
    if (e.channel == 1 && SORB_at_rezim == 4) e.out -= kThrustStep;
  }

  // 20: the joystick levers the autothrottle does not hold; idle goes out once.
  for (Engine& e : kEngines) {
    // A joystick lever passes through when the autothrottle is off or its channel is off, and not
    // while go-around is latched on an active channel. Negative servo values become 0.
    if ((AT_ON == 0 || e.channel == 0) && AbsuGoAroundLatched * e.channel == 0 &&
        JoyAxisActive[e.axis] != 0) {
      e.out = e.servo > 0.0 ? e.servo : 0.0;
      // Nonzero outputs are sent on every update; a zero is sent only on the first update it
      // appears.
      if (e.idleSent == 0) ThrottleSet(e.event, e.out);
      e.idleSent = e.out == 0.0 ? 1 : 0;
    }
    // Every output ends within 0..kLeverFull, whatever set it.
    e.out = std::clamp(e.out, 0.0, kLeverFull);
  }

  // 22: the engaged levers.
  if (AT_ON == 1) {
    for (Engine& e : kEngines) {
      // While engaged, every active channel's output is sent on every update.
      if (e.channel == 1) ThrottleSet(e.event, e.out);
    }
  }
}

}  // namespace navcomplex
