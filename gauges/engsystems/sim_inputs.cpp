/*
 * Brings the simulator's values into globals for the models each tick. Each TokenVar wraps one
 * numbered simulator variable. ResetSimInputs initialises every token listed in kAllTokens and
 * seeds the tick count, the slewed values and the altitude ring. It has to run before
 * ReadSimInputs, which refreshes the tokens through a single lookup service and converts units,
 * averages the altitude, slews two values and picks the engine with the highest N2. Values that
 * feed a running sum or a hydraulic or fuel drain are range-checked, and a bad sample leaves the
 * last good one in place.
 */
#include "sim_inputs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "host_tables.h"

namespace engsystems {

// Called for every token from ResetSimInputs. A token missing from kAllTokens is never
// initialised.
void TokenVar::Init() { frame::host::initialize_var(&var_); }

// Takes the first two bytes of var_value as an int16 through memcpy, avoiding a type-punned read.
int16_t TokenVar::EnumValue() const {
  int16_t v;
  std::memcpy(&v, &var_.var_value, sizeof v);
  return v;
}

// These tokens have external linkage so other files can read them. The rest stay in the anonymous
// namespace.
TokenVar Token1{1};
TokenVar Token10{10};
TokenVar Token71{71};
TokenVar Token72{72};
TokenVar Token342{342};
TokenVar Token364{364};
TokenVar Token604{604};
TokenVar Token755{755};

namespace {

TokenVar Token2{2}, Token60{60}, Token61{61}, Token64{64}, Token65{65};
TokenVar Token73{73}, Token74{74}, Token76{76}, Token77{77}, Token79{79};
TokenVar Token307{307}, Token323{323}, Token326{326}, Token335{335}, Token336{336};
TokenVar Token341{341}, Token551{551}, Token614{614};
TokenVar Token558{558}, Token568{568}, Token578{578};
TokenVar Token560{560}, Token570{570}, Token580{580};
TokenVar Token561{561}, Token571{571}, Token581{581};
TokenVar Token567{567}, Token577{577}, Token587{587};
TokenVar Token626{626}, Token645{645}, Token664{664};
TokenVar Token627{627}, Token646{646}, Token665{665};
TokenVar Token633{633}, Token652{652}, Token671{671};
TokenVar Token638{638}, Token657{657}, Token676{676};
TokenVar Token732{732}, Token734{734}, Token736{736};
TokenVar Token753{753}, Token783{783}, Token868{868}, Token907{907};
TokenVar Token887{887}, Token888{888}, Token889{889};

TokenVar* const kAllTokens[] = {
    &Token1,   &Token2,   &Token10,  &Token60,  &Token61,  &Token64,  &Token65,  &Token71,
    &Token72,  &Token73,  &Token74,  &Token76,  &Token77,  &Token79,  &Token307, &Token323,
    &Token326, &Token335, &Token336, &Token341, &Token342, &Token364, &Token551, &Token558,
    &Token560, &Token561, &Token567, &Token568, &Token570, &Token571, &Token577, &Token578,
    &Token580, &Token581, &Token587, &Token604, &Token614, &Token626, &Token627, &Token633,
    &Token638, &Token645, &Token646, &Token652, &Token657, &Token664, &Token665, &Token671,
    &Token676, &Token732, &Token734, &Token736, &Token753, &Token755, &Token783, &Token868,
    &Token887, &Token888, &Token889, &Token907,
};

// Converts the simulator's hydraulic pressure into kgf/cm2. For example, 204816 units give 100.
constexpr double kHydraulicUnit = 2048.16064453125;  // simulator units per kgf/cm2
constexpr double kFeetToMetres = 0.30480000376701355;
// The physical ranges of simulator values that feed a running sum or a drain.
constexpr double kAltitudeMinM = -2000.0;  // token 73, metres
constexpr double kAltitudeMaxM = 100000.0;
constexpr double kFlapAngleMax = 90.0;       // token 907, degrees
constexpr double kSpoilerTravel = 16383.0;   // token 326, simulator units
constexpr double kFuelFlowMaxKgH = 50000.0;  // tokens 638, 657 and 676 in kg/h

// A simulator value that the models keep as an integer; one that is not a number or out of
// range leaves the integer as it was.
void TruncInto(double value, int32_t& out) { frame::CheckedTrunc(value, out); }

// Rankine to Celsius. For example, 491.67 °R gives 0 °C.
double Celsius(double rankine) { return ((rankine - 459.67) - 32.0) * 5.0 / 9.0; }

}  // namespace

int32_t UnitsCelsius = 0;
VK_PROBE(UnitsCelsius);
int32_t UnitsBool = 0;
VK_PROBE(UnitsBool);
int32_t UnitsNumber = 0;
VK_PROBE(UnitsNumber);
int32_t KlappfensterAgreeVarId = -1;
VK_PROBE(KlappfensterAgreeVarId);

int32_t SimToken336 = 0;
VK_PROBE(SimToken336);
double OutsideAirTemp = 0.0;
VK_PROBE(OutsideAirTemp);
// TickDeltaSeconds is taken from the difference between these two counts.
uint32_t TickCount = 0;
VK_PROBE(TickCount);
uint32_t TickCountPrevious = 0;
VK_PROBE(TickCountPrevious);
double TickDeltaSeconds = 0.0;
VK_PROBE(TickDeltaSeconds);
float BaroSettingMmHg = 0.0f;
VK_PROBE(BaroSettingMmHg);
double PressureAltitudeM = 0.0;
VK_PROBE(PressureAltitudeM);
double VerticalSpeed = 0.0;
VK_PROBE(VerticalSpeed);
double AltitudeAvg = 0.0;
VK_PROBE(AltitudeAvg);
// Holds the altitude samples of the last 54 ticks. AltitudeRingIndex points at the slot written
// most recently, and AltitudeRingSum is the running sum of all 54 slots.
double AltitudeRing[54] = {};
VK_PROBE(AltitudeRing);
double AltitudeRingSum = 0.0;
VK_PROBE(AltitudeRingSum);
int32_t AltitudeRingIndex = 0;
VK_PROBE(AltitudeRingIndex);
double GroundElevation = 0.0;
VK_PROBE(GroundElevation);
int32_t SimToken614 = 0;
VK_PROBE(SimToken614);
double SimTimeDelta = 0.0;
VK_PROBE(SimTimeDelta);
double SimTimePrevious = 0.0;
VK_PROBE(SimTimePrevious);
int32_t SimPaused = 0;
VK_PROBE(SimPaused);
int32_t SimPausedPrevious = 0;
VK_PROBE(SimPausedPrevious);
uint32_t HostStateValue = 0;
VK_PROBE(HostStateValue);
uint32_t HostStateValuePrevious = 0;
VK_PROBE(HostStateValuePrevious);
int32_t HostStateFlag = 1;
VK_PROBE(HostStateFlag);
int32_t HostStateFlagPrevious = 1;
VK_PROBE(HostStateFlagPrevious);
double StaticAirTemp = 0.0;
VK_PROBE(StaticAirTemp);
int32_t SimToken307 = 0;
VK_PROBE(SimToken307);
double SimHydraulicPressure1 = 0.0;
VK_PROBE(SimHydraulicPressure1);
double SimHydraulicPressure2 = 0.0;
VK_PROBE(SimHydraulicPressure2);
double SimHydraulicPressure3 = 0.0;
VK_PROBE(SimHydraulicPressure3);
double IndicatedAirspeedKmh = 0.0;
VK_PROBE(IndicatedAirspeedKmh);
double MachNumber = 0.0;
VK_PROBE(MachNumber);
double TrueAirspeedKmh = 0.0;
VK_PROBE(TrueAirspeedKmh);
int32_t OnGround = 0;
VK_PROBE(OnGround);
int32_t FlapsHandleIndex = 0;
VK_PROBE(FlapsHandleIndex);
double SimToken907 = 0.0;
VK_PROBE(SimToken907);
double SimToken907Slewed = 0.0;
VK_PROBE(SimToken907Slewed);
double SimToken907SlewedPrevious = 0.0;
VK_PROBE(SimToken907SlewedPrevious);
double SimToken783Slewed = 0.0;
VK_PROBE(SimToken783Slewed);
double SimToken783SlewedPrevious = 0.0;
VK_PROBE(SimToken783SlewedPrevious);
double ThrottleLever1 = 0.0;
VK_PROBE(ThrottleLever1);
double ThrottleLever2 = 0.0;
VK_PROBE(ThrottleLever2);
double ThrottleLever3 = 0.0;
VK_PROBE(ThrottleLever3);
double SimToken326 = 0.0;
VK_PROBE(SimToken326);
double SimToken326Previous = 0.0;
VK_PROBE(SimToken326Previous);
int32_t SimToken868 = 0;
VK_PROBE(SimToken868);
int32_t ParkingBrake = 0;
VK_PROBE(ParkingBrake);
double SimPitch = 0.0;
VK_PROBE(SimPitch);
double SimBank = 0.0;
VK_PROBE(SimBank);
int32_t WindowAgree = 0;
VK_PROBE(WindowAgree);
double GroundSpeedKmh = 0.0;
VK_PROBE(GroundSpeedKmh);
double N2Engine1 = 0.0;
VK_PROBE(N2Engine1);
double N2Engine2 = 0.0;
VK_PROBE(N2Engine2);
double N2Engine3 = 0.0;
VK_PROBE(N2Engine3);
double N1Engine1 = 0.0;
VK_PROBE(N1Engine1);
double N1Engine2 = 0.0;
VK_PROBE(N1Engine2);
double N1Engine3 = 0.0;
VK_PROBE(N1Engine3);
double MaxN2 = 0.0;
VK_PROBE(MaxN2);
double MaxN2N1 = 0.0;
VK_PROBE(MaxN2N1);
double MaxN2Token = 0.0;
VK_PROBE(MaxN2Token);
double EgtEngine1 = 0.0;
VK_PROBE(EgtEngine1);
double EgtEngine2 = 0.0;
VK_PROBE(EgtEngine2);
double EgtEngine3 = 0.0;
VK_PROBE(EgtEngine3);
double OilTempEngine1 = 0.0;
VK_PROBE(OilTempEngine1);
double OilTempEngine2 = 0.0;
VK_PROBE(OilTempEngine2);
double OilTempEngine3 = 0.0;
VK_PROBE(OilTempEngine3);
double FuelFlowEngine1 = 0.0;
VK_PROBE(FuelFlowEngine1);
double FuelFlowEngine2 = 0.0;
VK_PROBE(FuelFlowEngine2);
double FuelFlowEngine3 = 0.0;
VK_PROBE(FuelFlowEngine3);
int32_t SimToken887 = 0;
VK_PROBE(SimToken887);
int32_t SimToken888 = 0;
VK_PROBE(SimToken888);
int32_t SimToken889 = 0;
VK_PROBE(SimToken889);
// Scales the outside-air offset added to each EGT. At 1.0, with the outside air at 15 °C, every
// EGT is shifted by -288.
double EgtTemperatureFactor = 1.0;
VK_PROBE(EgtTemperatureFactor);

// Both tick counts are set to the same value, so the first step is zero; if the tick read fails,
// both keep what they held. The ring is zeroed, so AltitudeAvg ramps in: a steady 1000 m averages
// 500 after 27 ticks.
void ResetSimInputs() {
  for (TokenVar* t : kAllTokens) t->Init();
  int64_t tick = 0;
  if (frame::CheckedTrunc(Token1.Refresh(), tick)) {
    // Going through uint64 and then uint32 keeps the low 32 bits of the tick value.
    TickCount = TickCountPrevious = static_cast<uint32_t>(static_cast<uint64_t>(tick));
  }
  // Not floored at -65 here, unlike the read in ReadSimInputs.
  OutsideAirTemp = Token341.Refresh();
  SimToken907Slewed = SimToken907SlewedPrevious = 0.0;
  SimToken783Slewed = SimToken783SlewedPrevious = 0.0;
  for (double& v : AltitudeRing) v = 0.0;
  AltitudeRingSum = 0.0;
  AltitudeRingIndex = 0;
}

// Returns the value from the last refresh of tokens 560, 570 and 580, which ReadSimInputs performs
// first. Any engine other than 1 to 3 gives 0.0.
double EngineToken(int engine) {
  switch (engine) {
    case 1:
      return Token560.value();
    case 2:
      return Token570.value();
    case 3:
      return Token580.value();
    default:
      return 0.0;
  }
}

// Ties go to the lower engine number. For example, 95, 95, 90 gives 1, and 90, 95, 95 gives 2.
int HighestN2Engine(double n2Engine1, double n2Engine2, double n2Engine3) {
  if (n2Engine1 >= n2Engine2 && n2Engine1 >= n2Engine3) return 1;
  if (n2Engine2 >= n2Engine1 && n2Engine2 >= n2Engine3) return 2;
  return 3;
}

void ReadSimInputs() {
  // Only lookups and reads of the simulator's values below: the service is taken once.
  const frame::host::TokenLookup lookup = LookupVarService();
  // Refreshed first so that EngineToken sees this tick's values.
  for (TokenVar* t : {&Token560, &Token570, &Token580}) t->RefreshWith(lookup);
  TruncInto(Token336.RefreshWith(lookup), SimToken336);
  // The outside temperature is floored at -65.
  OutsideAirTemp = std::max(Token341.RefreshWith(lookup), -65.0);

  // The tick count as an unsigned number; the step since the previous tick is taken in doubles,
  // so a counter that went back gives a negative step.
  int64_t tick = 0;
  // If the tick cannot be truncated, TickCount keeps its previous value.
  if (frame::CheckedTrunc(Token1.RefreshWith(lookup), tick)) {
    TickCount = static_cast<uint32_t>(static_cast<uint64_t>(tick));
  }
  // TickCountPrevious is not advanced in this function, so the step is measured from whatever it
  // last held. For example, a step of 9 ticks gives 0.5 s.
  TickDeltaSeconds =
      (static_cast<double>(TickCount) - static_cast<double>(TickCountPrevious)) / 18.0;

  // Multiplies by 25.4, so 29.92 gives about 760 mm Hg.
  BaroSettingMmHg = static_cast<float>(Token76.RefreshWith(lookup) * 25.4);
  // Indicated altitude in metres: token 335 at 2 means the simulator gives metres already.
  const double altitudeRaw = Token74.RefreshWith(lookup);
  const double indicatedAltitudeM =
      Token335.RefreshWith(lookup) == 2.0 ? altitudeRaw : altitudeRaw * kFeetToMetres;
  // Adds 12 m for each mm Hg the setting is below 760. For example, a setting of 750 adds 120 m to
  // the indicated altitude.
  PressureAltitudeM = (760.0 - BaroSettingMmHg) * 12.0 + indicatedAltitudeM;
  VerticalSpeed = Token65.RefreshWith(lookup) / 256.0;
  // Refreshed only for readers outside this file; this function does not use its value.
  Token342.RefreshWith(lookup);

  // The altitude's mean over the last 54 ticks, in a ring with a running sum. A sample that is no
  // altitude repeats the last good one: the sum would keep it (or its rounding) for good.
  const int32_t lastSample =
      AltitudeRingIndex >= 0 && AltitudeRingIndex <= 53 ? AltitudeRingIndex : 0;
  double altitude = AltitudeRing[lastSample];
  // A new sample inside -2000..100000 m replaces the repeated value; NaN or an out-of-range sample
  // does not.
  frame::SetInRange(altitude, Token73.RefreshWith(lookup), kAltitudeMinM, kAltitudeMaxM);
  // Advances the index and wraps it from 53 back to 0.
  AltitudeRingIndex = AltitudeRingIndex >= 53 || AltitudeRingIndex < 0 ? 0 : AltitudeRingIndex + 1;
  // Subtracts the sample being overwritten before adding the new one, so the sum always matches
  // the ring.
  AltitudeRingSum -= AltitudeRing[AltitudeRingIndex];
  AltitudeRing[AltitudeRingIndex] = altitude;
  AltitudeRingSum += AltitudeRing[AltitudeRingIndex];
  // Divides by 54 even while the ring is still filling after a reset.
  AltitudeAvg = AltitudeRingSum / 54.0;

  GroundElevation = Token2.RefreshWith(lookup) / 256.0;
  TruncInto(Token614.RefreshWith(lookup), SimToken614);
  // SimTimePrevious is not updated here. A zero difference sets SimPaused.
  SimTimeDelta = Token604.RefreshWith(lookup) - SimTimePrevious;
  SimPaused = SimTimeDelta == 0.0 ? 1 : 0;
  HostStateValue = HostGetHostStateValue();
  HostStateFlag = HostStateValue == 1 || HostStateValue == 2 ? 1 : 0;
  StaticAirTemp = frame::host::aircraft_varget(447, UnitsCelsius, 0);
  Token307.RefreshWith(lookup);
  // EnumValue reads the value refreshed on the line above, so the order of these two calls
  // matters.
  SimToken307 = Token307.EnumValue();

  SimHydraulicPressure1 = Token732.RefreshWith(lookup) / kHydraulicUnit;
  SimHydraulicPressure2 = Token734.RefreshWith(lookup) / kHydraulicUnit;
  SimHydraulicPressure3 = Token736.RefreshWith(lookup) / kHydraulicUnit;
  IndicatedAirspeedKmh = Token61.RefreshWith(lookup) * 1.852;
  // For example, a raw value of 16384 gives Mach 0.8.
  MachNumber = Token64.RefreshWith(lookup) / 65536.0 * 3.2;
  // Twenty times the square root of the static temperature in kelvin gives a speed of sound in
  // m/s. For example, at -56.5 °C that is 294.4 m/s, and Mach 0.8 comes to about 848 km/h.
  TrueAirspeedKmh = MachNumber * 20.0 * std::sqrt(StaticAirTemp + 273.15) * 3.6;
  TruncInto(Token60.RefreshWith(lookup), OnGround);
  TruncInto(frame::host::aircraft_varget(95, UnitsNumber, 0), FlapsHandleIndex);
  // The flap angle and the spoiler position drain the hydraulic systems by how far they move: a
  // value outside their travel is not taken, the last good one stays.
  frame::SetInRange(SimToken907, Token907.RefreshWith(lookup), 0.0, kFlapAngleMax);
  // The flap angle is slewed after its range check, while token 783 is slewed as read. Each keeps
  // its own previous value and rate.
  SimToken907Slewed = Slewed(SimToken907, SimToken907SlewedPrevious, 0.123);
  SimToken783Slewed = Slewed(Token783.RefreshWith(lookup), SimToken783SlewedPrevious, 0.000381);
  ThrottleLever1 = Token558.RefreshWith(lookup);
  ThrottleLever2 = Token568.RefreshWith(lookup);
  ThrottleLever3 = Token578.RefreshWith(lookup);
  frame::SetInRange(SimToken326, Token326.RefreshWith(lookup), 0.0, kSpoilerTravel);
  TruncInto(Token868.RefreshWith(lookup), SimToken868);
  TruncInto(Token323.RefreshWith(lookup), ParkingBrake);
  Token364.RefreshWith(lookup);
  Token755.RefreshWith(lookup);
  SimPitch = Token77.RefreshWith(lookup);
  SimBank = Token79.RefreshWith(lookup);
  TruncInto(frame::host::get_named_variable_typed_value(KlappfensterAgreeVarId, UnitsBool),
            WindowAgree);
  // Converts to km/h and floors at 0. For example, 100 gives about 109.7.
  GroundSpeedKmh = std::max(Token551.RefreshWith(lookup) * 3.6 * 0.3048, 0.0);
  Token71.RefreshWith(lookup);
  Token72.RefreshWith(lookup);
  Token10.RefreshWith(lookup);

  N2Engine1 = Token627.RefreshWith(lookup);
  N2Engine2 = Token646.RefreshWith(lookup);
  N2Engine3 = Token665.RefreshWith(lookup);
  N1Engine1 = Token626.RefreshWith(lookup);
  N1Engine2 = Token645.RefreshWith(lookup);
  N1Engine3 = Token664.RefreshWith(lookup);
  for (TokenVar* t : {&Token633, &Token652, &Token671}) t->RefreshWith(lookup);
  // The N2, N1 and token value all come from the same engine. Engine 3 is the default, which also
  // catches anything not matched above.
  switch (HighestN2Engine(N2Engine1, N2Engine2, N2Engine3)) {
    case 1:
      MaxN2 = N2Engine1, MaxN2N1 = N1Engine1, MaxN2Token = Token633.value();
      break;
    case 2:
      MaxN2 = N2Engine2, MaxN2N1 = N1Engine2, MaxN2Token = Token652.value();
      break;
    default:
      MaxN2 = N2Engine3, MaxN2N1 = N1Engine3, MaxN2Token = Token671.value();
      break;
  }

  // Exhaust gas temperature follows the outside air by the configured factor.
  const double egtOffset = (-273.0 - OutsideAirTemp) * EgtTemperatureFactor;
  EgtEngine1 = egtOffset + Celsius(Token567.RefreshWith(lookup));
  EgtEngine2 = egtOffset + Celsius(Token577.RefreshWith(lookup));
  EgtEngine3 = egtOffset + Celsius(Token587.RefreshWith(lookup));
  OilTempEngine1 = Celsius(Token561.RefreshWith(lookup));
  OilTempEngine2 = Celsius(Token571.RefreshWith(lookup));
  OilTempEngine3 = Celsius(Token581.RefreshWith(lookup));
  // The fuel flows are integrated into the flowmeter's count.
  frame::SetInRange(FuelFlowEngine1, Token638.RefreshWith(lookup) * 0.453, 0.0, kFuelFlowMaxKgH);
  frame::SetInRange(FuelFlowEngine2, Token657.RefreshWith(lookup) * 0.453, 0.0, kFuelFlowMaxKgH);
  frame::SetInRange(FuelFlowEngine3, Token676.RefreshWith(lookup) * 0.453, 0.0, kFuelFlowMaxKgH);
  TruncInto(Token887.RefreshWith(lookup), SimToken887);
  TruncInto(Token888.RefreshWith(lookup), SimToken888);
  TruncInto(Token889.RefreshWith(lookup), SimToken889);
}

}  // namespace engsystems
