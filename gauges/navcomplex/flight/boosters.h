// Control boosters, steering actuators, yaw damper and nose-wheel steering: which boosters and
// actuator channels work (booster switches, electrical power, hydraulic pressures), the rudder
// and nose-wheel commands, and the actuator loads published for the hydraulic consumption.
#pragma once

#include <cstdint>

#include "frame/last_finite.h"
#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// InDcPower, InBus5Powered (cockpit variables); the booster switches ABSU_BUST_1_KEY ..
// ABSU_BUST_3_KEY (breakers); HydroSet1PressureCopy .. HydroSet3PressureCopy (0..240, 180.0
// while the engineering module does not publish them) and Ra56ChannelCopies (published
// variables); SORB_absu_dempf_rp (yaw damper switch), AZS_KOLESO (steering range, 1 small),
// SORB_azs_koleso_on (steering on), SORB_absu_pult_key_bolt (turbulence switch); AP_KREN_ON
// (roll channel engaged); AbsuHeight614 (previous update's token 614); rysk_kp, rysk_kd, rp_ogr,
// AbsuYawInput, AbsuDt, OnGround (autopilot frame); JoyAxisValue and JoyAxisActive of channels 3
// (rudder) and 12 (tiller); AbsuElevatorDemand and AbsuAileronDemand (pitch and roll channels).

// ---- owned ------------------------------------------------------------------------------------
// Copies of the booster switches, taken while DC power is on; 1 when any is on.
extern int32_t AbsuBooster1On;
extern int32_t AbsuBooster2On;
extern int32_t AbsuBooster3On;
extern int32_t AbsuAnyBoosterOn;
// Per hydraulic system: pressure state and actuator state (0 keep, 1 off, 2 follow).
extern int32_t AbsuHydState1, AbsuHydState2, AbsuHydState3;
extern int32_t AbsuActState1, AbsuActState2, AbsuActState3;
// Boosters of the three axes on systems 1..3, 0/1.
extern int32_t AbsuElevBooster1, AbsuElevBooster2, AbsuElevBooster3;
extern int32_t AbsuAilBooster1, AbsuAilBooster2, AbsuAilBooster3;
extern int32_t AbsuRudBooster1, AbsuRudBooster2, AbsuRudBooster3;
// Steering actuator channels of the three axes on systems 1..3, 0/1.
extern int32_t AbsuPitchChan1, AbsuPitchChan2, AbsuPitchChan3;
extern int32_t AbsuBankChan1, AbsuBankChan2, AbsuBankChan3;
extern int32_t AbsuYawChan1, AbsuYawChan2, AbsuYawChan3;
// Yaw damper.
extern int32_t AbsuYawDamperActive;
extern int32_t AbsuYawDamperActivePrevious;
extern double AbsuRudderCmd;  // rudder axis units, +-rp_ogr x 163.84
extern double AbsuYawInputPrevious;
extern double AbsuYawRate;          // -100..100
extern double AbsuRudderDemand;     // |rudder or nose-wheel command| scaled, 0..100
extern double NoseWheelSteerAngle;  // degrees; 73737373.0 (not set) until the steering sets it
// The aircraft record's steering flag as last written (record 0, byte 112), 0/1.
extern int32_t NoseWheelRecordFlag;

// ---- published ----------------------------------------------------------------------------------
// Actuator loads, booster flag x axis demand (about 100 at full deflection), published as
// "HYDRO_RP_ELEVATOR_1" .. "_3", "HYDRO_RP_AILERON_1" .. "_3", "HYDRO_RP_RUDDER_1" .. "_3".
extern frame::PublishedDouble HYDRO_RP_ELEVATOR_1;
extern frame::PublishedDouble HYDRO_RP_ELEVATOR_2;
extern frame::PublishedDouble HYDRO_RP_ELEVATOR_3;
extern frame::PublishedDouble HYDRO_RP_AILERON_1;
extern frame::PublishedDouble HYDRO_RP_AILERON_2;
extern frame::PublishedDouble HYDRO_RP_AILERON_3;
extern frame::PublishedDouble HYDRO_RP_RUDDER_1;
extern frame::PublishedDouble HYDRO_RP_RUDDER_2;
extern frame::PublishedDouble HYDRO_RP_RUDDER_3;
// Key event 0x100A0 (rudder and nose wheel, -16384..16384); the steering angle reaches the
// simulator through the secondary callback.

// Autopilot update, block 5: booster copies, the pressure and power states, boosters and
// actuator channels.
void BoostersUpdate();
// Autopilot update, block 12: the yaw damper and rudder, then the nose-wheel steering, then the
// loads of all three axes.
void YawDamperUpdate();
void NoseWheelUpdate();
void ActuatorLoadsUpdate();

// ---- formulas ----------------------------------------------------------------------------------
// The pressure band of one system: above 24.0 gives 2 (follow), below 2.4 gives 1 (off), between
// keeps `state`.
int32_t PressureState(double pressure, int32_t state);
// The yaw damper's rudder command from the yaw input and its rate, clamped to +-rpOgr x 163.84.
double YawDamperCommand(double input, double rate, double ryskKp, double ryskKd, double rpOgr);
// The share of the rudder axis the nose wheel takes in the small range: 0.18, with the
// turbulence switch 0.5.
double SmallRangeFactor(int32_t turbulenceSwitch);
inline constexpr double kNoseWheelDegreesPerUnit = -0.00384521484375;  // 16384 gives -63
inline constexpr double kAxisDemandPerUnit = 0.006104;                 // 16384 gives 100
inline constexpr double kNoseWheelDemandPerUnit = 0.002034666666666667;

}  // namespace navcomplex
