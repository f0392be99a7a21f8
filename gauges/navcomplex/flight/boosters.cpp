/*
 * Decides each update which control boosters and steering actuator channels of the three hydraulic
 * systems work, drives the rudder from the yaw damper and pedals, steers the nose wheel, and turns
 * booster flags and axis demands into published actuator loads. BoostersUpdate copies the booster
 * switches while DC power is on. It then maps each system's pressure through PressureState into
 * booster and channel flags, reached through the gSystems table of references. YawDamperUpdate,
 * NoseWheelUpdate and ActuatorLoadsUpdate run in that order. The first two leave the last rudder
 * or nose-wheel demand in AbsuRudderDemand, and the third multiplies it, with the elevator and
 * aileron demands, by each system's booster flags.
 */
#include "flight/boosters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/absu_pitch.h"
#include "flight/absu_roll.h"
#include "flight/breakers.h"
#include "flight/gear_trim.h"
#include "flight/lights.h"
#include "frame/probe.h"
#include "input/joystick.h"
#include "published_vars.h"
#include "setup.h"

namespace navcomplex {

int32_t AbsuBooster1On = 0;
VK_PROBE(AbsuBooster1On);
int32_t AbsuBooster2On = 0;
VK_PROBE(AbsuBooster2On);
int32_t AbsuBooster3On = 0;
VK_PROBE(AbsuBooster3On);
int32_t AbsuAnyBoosterOn = 0;
VK_PROBE(AbsuAnyBoosterOn);
int32_t AbsuHydState1 = 0, AbsuHydState2 = 0, AbsuHydState3 = 0;
VK_PROBE(AbsuHydState1);
VK_PROBE(AbsuHydState2);
VK_PROBE(AbsuHydState3);
int32_t AbsuActState1 = 0, AbsuActState2 = 0, AbsuActState3 = 0;
VK_PROBE(AbsuActState1);
VK_PROBE(AbsuActState2);
VK_PROBE(AbsuActState3);
int32_t AbsuElevBooster1 = 0, AbsuElevBooster2 = 0, AbsuElevBooster3 = 0;
VK_PROBE(AbsuElevBooster1);
VK_PROBE(AbsuElevBooster2);
VK_PROBE(AbsuElevBooster3);
int32_t AbsuAilBooster1 = 0, AbsuAilBooster2 = 0, AbsuAilBooster3 = 0;
VK_PROBE(AbsuAilBooster1);
VK_PROBE(AbsuAilBooster2);
VK_PROBE(AbsuAilBooster3);
int32_t AbsuRudBooster1 = 0, AbsuRudBooster2 = 0, AbsuRudBooster3 = 0;
VK_PROBE(AbsuRudBooster1);
VK_PROBE(AbsuRudBooster2);
VK_PROBE(AbsuRudBooster3);
int32_t AbsuPitchChan1 = 0, AbsuPitchChan2 = 0, AbsuPitchChan3 = 0;
VK_PROBE(AbsuPitchChan1);
VK_PROBE(AbsuPitchChan2);
VK_PROBE(AbsuPitchChan3);
int32_t AbsuBankChan1 = 0, AbsuBankChan2 = 0, AbsuBankChan3 = 0;
VK_PROBE(AbsuBankChan1);
VK_PROBE(AbsuBankChan2);
VK_PROBE(AbsuBankChan3);
int32_t AbsuYawChan1 = 0, AbsuYawChan2 = 0, AbsuYawChan3 = 0;
VK_PROBE(AbsuYawChan1);
VK_PROBE(AbsuYawChan2);
VK_PROBE(AbsuYawChan3);
int32_t AbsuYawDamperActive = 0;
VK_PROBE(AbsuYawDamperActive);
// Last update's damper state, kept so YawDamperUpdate can catch the update on which the damper
// turns off.
int32_t AbsuYawDamperActivePrevious = 0;
VK_PROBE(AbsuYawDamperActivePrevious);
double AbsuRudderCmd = 0.0;
VK_PROBE(AbsuRudderCmd);
// The yaw input at which the rate was last taken; the rate is only recomputed when the input
// differs from it.
double AbsuYawInputPrevious = 0.0;
VK_PROBE(AbsuYawInputPrevious);
double AbsuYawRate = 0.0;
VK_PROBE(AbsuYawRate);
double AbsuRudderDemand = 0.0;
VK_PROBE(AbsuRudderDemand);
double NoseWheelSteerAngle = 0.0;
VK_PROBE(NoseWheelSteerAngle);
int32_t NoseWheelRecordFlag = 0;
VK_PROBE(NoseWheelRecordFlag);

frame::PublishedDouble HYDRO_RP_ELEVATOR_1 = 0.0;
VK_PROBE(HYDRO_RP_ELEVATOR_1);
frame::PublishedDouble HYDRO_RP_ELEVATOR_2 = 0.0;
VK_PROBE(HYDRO_RP_ELEVATOR_2);
frame::PublishedDouble HYDRO_RP_ELEVATOR_3 = 0.0;
VK_PROBE(HYDRO_RP_ELEVATOR_3);
frame::PublishedDouble HYDRO_RP_AILERON_1 = 0.0;
VK_PROBE(HYDRO_RP_AILERON_1);
frame::PublishedDouble HYDRO_RP_AILERON_2 = 0.0;
VK_PROBE(HYDRO_RP_AILERON_2);
frame::PublishedDouble HYDRO_RP_AILERON_3 = 0.0;
VK_PROBE(HYDRO_RP_AILERON_3);
frame::PublishedDouble HYDRO_RP_RUDDER_1 = 0.0;
VK_PROBE(HYDRO_RP_RUDDER_1);
frame::PublishedDouble HYDRO_RP_RUDDER_2 = 0.0;
VK_PROBE(HYDRO_RP_RUDDER_2);
frame::PublishedDouble HYDRO_RP_RUDDER_3 = 0.0;
VK_PROBE(HYDRO_RP_RUDDER_3);

namespace {

constexpr double kPressureFollow = 24.0;       // above: boosters and channels follow
constexpr double kPressureOff = 2.4;           // below: they drop
constexpr double kSteerPedalPressure = 50.0;   // system 2, steering by the pedals
constexpr double kSteerTillerPressure = 25.0;  // system 2, steering by the tiller
// Full deflection of a joystick axis; rudder and nose-wheel values are clamped to plus or minus
// this.
constexpr double kAxisLimit = 16384.0;
constexpr double kYawRateLimit = 100.0;
constexpr double kRudderLimitPerUnit = 163.84;  // rp_ogr percent of the axis
constexpr int kRudderAxis = 3;
constexpr int kTillerAxis = 12;
constexpr std::size_t kSteeringFlagOffset = 112;  // in aircraft record 0

// One hydraulic system with the booster of each axis and the actuator channel of each axis it
// drives.
struct HydraulicSystem {
  // The members bind to the globals at static initialisation, so writing through a member changes
  // the owned global that other modules read.
  const double& pressure;
  const int32_t& boosterOn;
  int32_t& hydState;
  int32_t& actState;
  int32_t& elevBooster;
  int32_t& ailBooster;
  int32_t& rudBooster;
  int32_t& pitchChan;
  int32_t& bankChan;
  int32_t& yawChan;
  // Read only: the channel values this system's actuator channels copy when its actuator state is
  // 2.
  const int32_t& ra56Pitch;
  const int32_t& ra56Bank;
  const int32_t& ra56Yaw;
  frame::PublishedDouble& elevatorLoad;
  frame::PublishedDouble& aileronLoad;
  frame::PublishedDouble& rudderLoad;
};

// System k (counting from 0) takes Ra56ChannelCopies at k, k+3 and k+6 for pitch, bank and yaw, so
// the copies are grouped by axis in threes.
HydraulicSystem gSystems[3] = {
    {HydroSet1PressureCopy, AbsuBooster1On, AbsuHydState1, AbsuActState1, AbsuElevBooster1,
     AbsuAilBooster1, AbsuRudBooster1, AbsuPitchChan1, AbsuBankChan1, AbsuYawChan1,
     Ra56ChannelCopies[0], Ra56ChannelCopies[3], Ra56ChannelCopies[6], HYDRO_RP_ELEVATOR_1,
     HYDRO_RP_AILERON_1, HYDRO_RP_RUDDER_1},
    {HydroSet2PressureCopy, AbsuBooster2On, AbsuHydState2, AbsuActState2, AbsuElevBooster2,
     AbsuAilBooster2, AbsuRudBooster2, AbsuPitchChan2, AbsuBankChan2, AbsuYawChan2,
     Ra56ChannelCopies[1], Ra56ChannelCopies[4], Ra56ChannelCopies[7], HYDRO_RP_ELEVATOR_2,
     HYDRO_RP_AILERON_2, HYDRO_RP_RUDDER_2},
    {HydroSet3PressureCopy, AbsuBooster3On, AbsuHydState3, AbsuActState3, AbsuElevBooster3,
     AbsuAilBooster3, AbsuRudBooster3, AbsuPitchChan3, AbsuBankChan3, AbsuYawChan3,
     Ra56ChannelCopies[2], Ra56ChannelCopies[5], Ra56ChannelCopies[8], HYDRO_RP_ELEVATOR_3,
     HYDRO_RP_AILERON_3, HYDRO_RP_RUDDER_3},
};

// The rudder key is only sent from the yaw damper paths when at least one system's rudder booster
// works.
bool AnyRudderBooster() {
  return AbsuRudBooster1 != 0 || AbsuRudBooster2 != 0 || AbsuRudBooster3 != 0;
}
bool AnyYawChannel() { return AbsuYawChan1 != 0 || AbsuYawChan2 != 0 || AbsuYawChan3 != 0; }

// Sends the rudder value and takes its demand; a value that is not finite sends nothing and
// leaves the demand.
void SendRudder(double value, double demandOf) {
  // The send result gates the demand update, so a rejected value keeps the previous
  // AbsuRudderDemand. Example: demandOf -16384 gives 16384 x 0.006104, about 100.
  if (AbsuSendAxisKey(kKeyRudder, value))
    AbsuRudderDemand = std::fabs(demandOf) * kAxisDemandPerUnit;
}

void WriteSteeringFlag(int32_t flag) {
  // A null record skips the write and leaves NoseWheelRecordFlag at the value last really written.
  void* record = HostStructRecord(0);
  if (record == nullptr) return;
  // memcpy writes the four bytes at byte 112 without needing that address to be aligned for
  // int32_t.
  std::memcpy(static_cast<char*>(record) + kSteeringFlagOffset, &flag, sizeof flag);
  NoseWheelRecordFlag = flag;
}

}  // namespace

// Example: 30 gives 2, 1.0 gives 1, and 10 returns state unchanged; exactly 24 or exactly 2.4 also
// falls into the keep band.
int32_t PressureState(double pressure, int32_t state) {
  if (pressure > kPressureFollow) return 2;
  if (pressure < kPressureOff) return 1;
  return state;
}

double YawDamperCommand(double input, double rate, double ryskKp, double ryskKd, double rpOgr) {
  // Example: rpOgr 10 gives a limit of 1638.4; with ryskKp 1, input 100, ryskKd 2 and rate 50 the
  // sum is -200 - 10 = -210, inside the limit. fabs keeps the limit positive for a negative rpOgr.
  const double limit = std::fabs(rpOgr * kRudderLimitPerUnit);
  return std::clamp(-ryskKp * 2.0 * input - ryskKd * 0.1 * rate, -limit, limit);
}

// Switch 0 gives 0.18 and 1 gives 0.5; other values are not limited here.
double SmallRangeFactor(int32_t turbulenceSwitch) { return 0.18 + 0.32 * turbulenceSwitch; }

void BoostersUpdate() {
  // 1.
  if (InDcPower == 1) {
    AbsuBooster1On = ABSU_BUST_1_KEY;
    AbsuBooster2On = ABSU_BUST_2_KEY;
    AbsuBooster3On = ABSU_BUST_3_KEY;
  }
  AbsuAnyBoosterOn = AbsuBooster1On != 0 || AbsuBooster2On != 0 || AbsuBooster3On != 0 ? 1 : 0;
  // 2 to 5. Between 2.4 and 24 the pressure state is 0: the boosters keep their state, and the
  // channels follow the electrical state.
  const int32_t electrical = InDcPower == 0 || InBus5Powered == 0 ? 1 : 2;
  for (HydraulicSystem& s : gSystems) {
    // Passing 0 as the fallback makes hydState 0 between the bands, where neither booster branch
    // below runs.
    s.hydState = PressureState(s.pressure, 0);
    s.actState = PressureState(s.pressure, electrical);
    if (s.hydState == 1) s.elevBooster = s.ailBooster = s.rudBooster = 0;
    // Each axis booster takes the system's switch copy, so a switch that is off with full pressure
    // still gives 0.
    if (s.hydState == 2) s.elevBooster = s.ailBooster = s.rudBooster = s.boosterOn;
    if (s.actState == 1) s.pitchChan = s.bankChan = s.yawChan = 0;
    if (s.actState == 2) {
      s.pitchChan = s.ra56Pitch;
      s.bankChan = s.ra56Bank;
      s.yawChan = s.ra56Yaw;
    }
  }
}

void YawDamperUpdate() {
  const bool rollEngaged = AP_KREN_ON == 1;
  // 1.
  AbsuYawDamperActive = SORB_absu_dempf_rp == 1 && (rollEngaged || AbsuHeight614 > 15.0) ? 1 : 0;
  // 2.
  if (AbsuYawDamperActive == 1) {
    // The rate is only refreshed on a change of input; while the input holds still, the previous
    // rate stays in the command. A zero AbsuDt with a changed input gives an infinite quotient
    // that the clamp bounds to plus or minus 100.
    if (AbsuYawInput != AbsuYawInputPrevious) {
      AbsuYawRate =
          std::clamp((AbsuYawInput - AbsuYawInputPrevious) / AbsuDt, -kYawRateLimit, kYawRateLimit);
      AbsuYawInputPrevious = AbsuYawInput;
    }
    AbsuRudderCmd = YawDamperCommand(AbsuYawInput, AbsuYawRate, rysk_kp, rysk_kd, rp_ogr);
  } else {
    AbsuRudderCmd = 0.0;
  }
  // 3. With the roll channel engaged the damper alone moves the rudder.
  if (rollEngaged && AnyRudderBooster())
    SendRudder(AnyYawChannel() ? AbsuRudderCmd : 0.0, AbsuRudderCmd);
  // 4.
  if (AbsuYawDamperActivePrevious == 1 && AbsuYawDamperActive == 0) {
    AbsuSendAxisKey(kKeyRudder, 0.0);
  }
  AbsuYawDamperActivePrevious = AbsuYawDamperActive;
  // 5. Without it, the pedals plus the damper.
  if (JoyAxisActive[kRudderAxis] != 0 && !rollEngaged) {
    // AbsuYawDamperActive is 0 or 1, so it switches the damper share in or out. Example: damper
    // command -210 and pedal 16300 give 16090, while a full pedal of 16384 plus a positive command
    // clamps at 16384.
    const double d = std::clamp(AbsuYawDamperActive * AbsuRudderCmd + JoyAxisValue[kRudderAxis],
                                -kAxisLimit, kAxisLimit);
    if (AnyRudderBooster()) SendRudder(d, d);
  }
}

void NoseWheelUpdate() {
  const bool rudderAxis = JoyAxisActive[kRudderAxis] != 0;
  const bool onGround = OnGround == 1;
  const bool steeringOn = SORB_azs_koleso_on != 0;
  const double pressure2 = HydroSet2PressureCopy;
  // 1.
  WriteSteeringFlag(0);
  // With no tiller axis the pedals steer; with one, the pedals are never sent as a rudder key
  // here.
  if (JoyAxisActive[kTillerAxis] == 0) {
    // 2. The pedals steer the nose wheel through the rudder key event.
    if (rudderAxis && steeringOn && AP_KREN_ON == 0 && onGround) {
      double d = std::clamp(JoyAxisValue[kRudderAxis], -kAxisLimit, kAxisLimit);
      // Example: pedal 16384 in the small range gives 2949.12 with the turbulence switch off and
      // 8192 with it on.
      if (AZS_KOLESO == 1) d *= SmallRangeFactor(SORB_absu_pult_key_bolt);
      // Needs system 2 above 50; this pedal path never touches NoseWheelSteerAngle.
      if (pressure2 > kSteerPedalPressure) SendRudder(d, d);
    }
    return;
  }
  // With the tiller present but airborne, the angle is zeroed and the flag stays 0.
  if (!onGround) {
    // 4.
    NoseWheelSteerAngle = 0.0;
    return;
  }
  // 3. The tiller steers the nose wheel through the aircraft record.
  if (!steeringOn) {
    NoseWheelSteerAngle = 0.0;
  } else if (pressure2 > kSteerTillerPressure) {
    double d = 0.0;
    // In the small range the tiller is ignored and the angle comes from the pedals times the
    // small-range factor; with no rudder axis that gives 0.
    if (AZS_KOLESO == 1) {
      d = SmallRangeFactor(SORB_absu_pult_key_bolt) *
          (rudderAxis ? JoyAxisValue[kRudderAxis] : 0.0);
    } else {
      d = JoyAxisValue[kTillerAxis];
    }
    d = std::clamp(d, -kAxisLimit, kAxisLimit);
    // A value that is not finite leaves the previous angle and demand.
    if (std::isfinite(d)) {
      // Example: tiller 8192 gives an angle of -31.5 degrees and a demand of about 16.7; a full
      // 16384 gives -63 and about 33.3.
      NoseWheelSteerAngle = d * kNoseWheelDegreesPerUnit;
      AbsuRudderDemand = std::fabs(d) * kNoseWheelDemandPerUnit;
    }
  }
  // Set to 1 on the ground with the tiller present even when steering is off (angle 0) or system 2
  // is at or below 25 (angle unchanged).
  WriteSteeringFlag(1);
}

void ActuatorLoadsUpdate() {
  // Booster flags are 0 or 1, so each load is either the full axis demand or 0; the rudder demand
  // is whichever of the yaw damper or nose-wheel paths set it last.
  for (HydraulicSystem& s : gSystems) {
    s.elevatorLoad = s.elevBooster * AbsuElevatorDemand;
    s.aileronLoad = s.ailBooster * AbsuAileronDemand;
    s.rudderLoad = s.rudBooster * AbsuRudderDemand;
  }
}

}  // namespace navcomplex
