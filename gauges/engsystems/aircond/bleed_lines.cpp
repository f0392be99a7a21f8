/*
 * Steps the three engine bleed valves and the two duct lines once per tick, keeping all state in
 * probed global arrays indexed by engine (0..2) or line (0..1), so other systems and the save file
 * read it directly. Each EngineBleed moves its valve one step per powered tick and turns engine N2
 * into a slewed bleed pressure. Each DuctLine sums bleed and APU pressure into a line pressure,
 * drives its duct valve, runs the four-state PSVP flow regulator and slews the resulting LineFlow,
 * which the cabin reads as supply. Lines read BleedUnitPressure as last written, so updating the
 * bleeds first gives them the current tick's values.
 */
#include "aircond/bleed_lines.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstring>

#include "aircond/skv.h"
#include "aircond/skv_save.h"
#include "aircond/temp_regulator.h"
#include "apu/apu.h"
#include "electrical.h"
#include "engines/engine_start.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "sim_inputs.h"

namespace engsystems {

int32_t SwOn[kBleedCount] = {};
VK_PROBE(SwOn);
int32_t Otkaz[kBleedCount] = {};
VK_PROBE(Otkaz);
int32_t KranIsOpen[kBleedCount] = {};
VK_PROBE(KranIsOpen);
uint32_t KranPos[kBleedCount] = {};
VK_PROBE(KranPos);
int32_t BleedVarId[kBleedCount] = {-1, -1, -1};
VK_PROBE(BleedVarId);
double BleedUnitPressure[kBleedCount] = {};
VK_PROBE(BleedUnitPressure);
double BleedUnitPressurePrev[kBleedCount] = {};
VK_PROBE(BleedUnitPressurePrev);

// Lines start with the duct switch in neutral (2), the PSVP flap fully open and a flow set point
// of 6, the same values Reset restores.
int32_t DuctValveSw[kDuctLineCount] = {2, 2};
VK_PROBE(DuctValveSw);
int32_t KranNadduvaIsOpen[kDuctLineCount] = {};
VK_PROBE(KranNadduvaIsOpen);
int32_t KranNadduvaPos[kDuctLineCount] = {};
VK_PROBE(KranNadduvaPos);
int32_t KranNadduvaPos_Prev[kDuctLineCount] = {};
VK_PROBE(KranNadduvaPos_Prev);
uint32_t PSVP_Sw_State[kDuctLineCount] = {};
VK_PROBE(PSVP_Sw_State);
uint32_t PSVPState[kDuctLineCount] = {};
VK_PROBE(PSVPState);
double PSVP_PZaslonki[kDuctLineCount] = {100.0, 100.0};
VK_PROBE(PSVP_PZaslonki);
double LinePressure[kDuctLineCount] = {};
VK_PROBE(LinePressure);
double LineFlowSetPoint[kDuctLineCount] = {6.0, 6.0};
VK_PROBE(LineFlowSetPoint);
double LineFlow[kDuctLineCount] = {};
VK_PROBE(LineFlow);
double LineFlowChange[kDuctLineCount] = {};
VK_PROBE(LineFlowChange);
double LineFlowPrev[kDuctLineCount] = {};
VK_PROBE(LineFlowPrev);
double LineValveFraction[kDuctLineCount] = {};
VK_PROBE(LineValveFraction);
double LinePressureFactor[kDuctLineCount] = {};
VK_PROBE(LinePressureFactor);
double LinePressureFactorPrev[kDuctLineCount] = {};
VK_PROBE(LinePressureFactorPrev);
int32_t DuctValveSwBound[kDuctLineCount] = {};
VK_PROBE(DuctValveSwBound);

// The constructor stores engine - 1, so Bleed1 owns index 0 of every bleed array.
EngineBleed Bleed1{1}, Bleed2{2}, Bleed3{3};
EngineBleed* const kBleeds[kBleedCount] = {&Bleed1, &Bleed2, &Bleed3};
DuctLine LeftLine{0}, RightLine{1};
DuctLine* const kDuctLines[kDuctLineCount] = {&LeftLine, &RightLine};

namespace {

constexpr double kBleedPressureMax = 96.0;
constexpr double kBleedSlewPerTick = 0.3;
// Pressure factor and flow may rise by at most 0.0185 per tick but fall faster; SlewedAsym applies
// these limits in DuctLine::Update.
constexpr double kFactorRisePerTick = 0.018518518518518517;
constexpr double kFactorFallPerTick = 0.05555555555555555;
constexpr double kFlowRisePerTick = 0.018518518518518517;
constexpr double kFlowFallPerTick = 0.2777777777777778;
constexpr double kFlowMax = 18.0;
// A powered closing run takes the flap from 100 to 0 in about 36 ticks; reopening at 0.5555 per
// tick takes about 180.
constexpr double kFlapClosingPerTick = 2.7777;
constexpr double kFlapReopeningPerTick = 0.5555;
constexpr double kFlapFastPerTick = 0.5555;
constexpr double kFlapSlowPerTick = 0.2;
constexpr double kFlowBand = 0.05;
constexpr uint32_t kPsvpOpen = 0, kPsvpClosing = 1, kPsvpRegulating = 2, kPsvpReopening = 3;
constexpr const char* kDuctValveVarNames[kDuctLineCount] = {"LeftDuctValveSw", "RightDuctValveSw"};

// Example: value 10, previous 9, rise 0.0185 gives 9.0185; value 0, previous 9, fall 0.0556 gives
// 8.9444.
double SlewedAsym(double value, double previous, double rise, double fall) {
  if (value - previous > rise) return previous + rise;
  if (previous - value > fall) return previous - fall;
  return value;
}

// The index is not checked, so it must be 0..2.
double N2Of(int index) {
  const double* const n2[kBleedCount] = {&N2Engine1, &N2Engine2, &N2Engine3};
  return *n2[index];
}

}  // namespace

// Example: N2 69 gives (69 - 60) * 2.667 + 30 = 54; both pieces give 78 at N2 78, so the only jump
// is at 60, from 0 to 30.
double BleedRawPressure(double n2) {
  if (n2 < 60.0) return 0.0;
  if (n2 < 78.0) return (n2 - 60.0) * 2.6666666666666665 + 30.0;
  return n2;
}

// Example: line pressure 72.5 gives (72.5 - 20) * 0.1714 = 9; the line reaches exactly 18 at 125,
// matching the cap.
double PressureFactorFor(double linePressure) {
  if (linePressure <= 20.0) return 0.0;
  if (linePressure <= 125.0) return (linePressure - 20.0) * 0.17142857142857143;
  return 18.0;
}

// ---- EngineBleed --------------------------------------------------------------------------------

void EngineBleed::Reset() {
  SwOn[i_] = Otkaz[i_] = KranIsOpen[i_] = 0;
  KranPos[i_] = 0;
  BleedUnitPressure[i_] = BleedUnitPressurePrev[i_] = 0.0;
}

// The valve moves one step per tick toward the switch only while main DC is powered; without power
// it stays where it is.
void EngineBleed::Update() {
  const bool dc = MainDcPower != 0;
  uint32_t& pos = KranPos[i_];
  if (SwOn[i_] == 1) {
    if (pos < kBleedValveSteps && dc) ++pos;
  } else if (pos > 0 && dc) {
    --pos;
  }
  // KranIsOpen changes only at the travel ends; in mid-travel it keeps its last value.
  if (pos == kBleedValveSteps) KranIsOpen[i_] = 1;
  if (pos == 0) KranIsOpen[i_] = 0;
  // Example: N2 90 with the valve at 72 of 144 steps gives 45; at full travel N2 100 gives 100,
  // cut to 96 by the next line.
  double p =
      BleedRawPressure(N2Of(i_)) * static_cast<double>(pos) / static_cast<double>(kBleedValveSteps);
  p = std::min(p, kBleedPressureMax);
  p = Slewed(p, BleedUnitPressurePrev[i_], kBleedSlewPerTick);
  // The same value is kept as the current pressure and as the next tick's previous one.
  BleedUnitPressure[i_] = BleedUnitPressurePrev[i_] = p;
}

namespace {

// An engine bleed's saved fields, in the order they are written and read.
std::array<SkvField, 4> BleedFields(int i) {
  return {{{"SwOn_OtborEng", frame::kSwitch, &SwOn[i]},
           {"Otkaz_OtborEng", frame::kSwitch, &Otkaz[i]},
           {"KranIsOpen_OtborEng", frame::kSwitch, &KranIsOpen[i]},
           {"KranPos_OtborEng", frame::KeyRange::Positions(0, kBleedValveSteps), &KranPos[i]}}};
}

// A duct line's own saved fields, in the order they are written and read (its regulator's
// follow).
std::array<SkvField, 6> DuctFields(int i) {
  return {
      {{"KranNadduvaIsOpen_Line", frame::kSwitch, &KranNadduvaIsOpen[i]},
       {"KranNadduvaPos_Line", frame::KeyRange::Positions(0, kDuctValveSteps), &KranNadduvaPos[i]},
       {"KranNadduvaPos_Prev_Line", frame::KeyRange::Positions(0, kDuctValveSteps),
        &KranNadduvaPos_Prev[i]},
       {"PSVP_Sw_State_Line", frame::kSwitch, &PSVP_Sw_State[i]},
       {"PSVPState_Line", frame::KeyRange::Positions(0, 3), &PSVPState[i]},
       {"PSVP_PZaslonki_Line", kSkvFlapPercent, &PSVP_PZaslonki[i]}}};
}

}  // namespace

void EngineBleed::Save(frame::ISaveLoadS* service) const {
  // Bleed keys are indexed by engine number 1..3, while duct lines pass their 0-based index.
  SkvSaveFields(service, engine(), BleedFields(i_));
}

void EngineBleed::Load(frame::ISaveLoadS* service) {
  SkvLoadFields(service, engine(), BleedFields(i_));
}

// ---- DuctLine -----------------------------------------------------------------------------------

void DuctLine::Reset() {
  DuctValveSw[i_] = 2;
  KranNadduvaIsOpen[i_] = KranNadduvaPos[i_] = KranNadduvaPos_Prev[i_] = 0;
  PSVP_Sw_State[i_] = PSVPState[i_] = 0;
  PSVP_PZaslonki[i_] = 100.0;
  LinePressure[i_] = LineFlow[i_] = LinePressureFactorPrev[i_] = LineFlowPrev[i_] = 0.0;
  LineFlowChange[i_] = 0.0;
  LineFlowSetPoint[i_] = 6.0;
  DuctValveSwBound[i_] = 0;
  // The line's temperature regulator shares the line's index.
  kTempRegulators[i_]->Init(i_);
}

void DuctLine::ApplyFlow() {
  // Flow is limited by the narrower of the PSVP flap and the duct valve, times the pressure
  // factor. Example: flap 100 %, valve half open, factor 18 gives min(1.0, 0.5) * 18 = 9.
  LineFlow[i_] =
      std::min(PSVP_PZaslonki[i_] / 100.0, LineValveFraction[i_]) * LinePressureFactor[i_];
}

// The published switch is looked up by name every tick, so a module that went away leaves no
// address behind: while it is not published the panel keeps control; a value below 3 is the
// switch.
void DuctLine::SwitchFromJoystick() {
  sdk::MODULE_VAR var = {};
  frame::host::initialize_var_by_name(&var, kDuctValveVarNames[i_]);
  DuctValveSwBound[i_] = var.var_ptr != nullptr ? 1 : 0;
  if (var.var_ptr == nullptr) return;
  uint32_t value = 0;
  // The published value is copied as 4 raw bytes; 3 or more leaves the switch state as it was.
  std::memcpy(&value, var.var_ptr, sizeof value);
  if (value < 3) DuctValveSw[i_] = static_cast<int32_t>(value);
}

void DuctLine::ValveMotor() {
  const bool dc = MainDcPower != 0;
  const bool master = bEngineStartMasterSwitch != 0;
  int32_t& pos = KranNadduvaPos[i_];
  // The engine start master switch overrides the panel and drives the valve closed; neutral (2)
  // with the master off holds the valve where it is.
  if (DuctValveSw[i_] == 1 && !master) {
    if (dc && pos < kDuctValveSteps) ++pos;
  } else if (DuctValveSw[i_] == 0 || master) {
    if (dc && pos > 0) --pos;
  }
  if (pos == kDuctValveSteps) KranNadduvaIsOpen[i_] = 1;
  if (pos == 0) KranNadduvaIsOpen[i_] = 0;
  LineValveFraction[i_] = static_cast<double>(pos) / kDuctValveSteps;
}

void DuctLine::FlowRegulator() {
  // Losing the switch or DC power sends a closing or regulating flap to reopening.
  const bool on = PSVP_Sw_State[i_] == 1 && MainDcPower != 0;
  uint32_t& state = PSVPState[i_];
  double& flap = PSVP_PZaslonki[i_];
  double& flow = LineFlow[i_];
  const double setPoint = LineFlowSetPoint[i_];
  switch (state) {
    case kPsvpOpen:
      // Turning on does not regulate at once: the flap first closes fully, and regulation then
      // opens it from 0.
      if (on) state = kPsvpClosing;
      ApplyFlow();
      break;
    case kPsvpClosing:
      if (on) {
        flap = std::max(0.0, flap - kFlapClosingPerTick);
        if (flap == 0.0) state = kPsvpRegulating;
      } else {
        state = kPsvpReopening;
      }
      ApplyFlow();
      break;
    case kPsvpRegulating: {
      if (!on) {
        state = kPsvpReopening;
        ApplyFlow();
        break;
      }
      // available is the flow the line gives with the flap fully open; largest is the flap opening
      // past which the duct valve, not the flap, limits flow.
      const double available = LinePressureFactor[i_] * LineValveFraction[i_];
      const double largest = LineValveFraction[i_] * 100.0;
      // With almost no pressure factor the flap holds and flow just follows it.
      if (LinePressureFactor[i_] <= 0.1) {
        ApplyFlow();
      } else if (flow == setPoint) {
        if (setPoint > available) {
          flap = largest;
          flow = available;
        } else {
          flap = std::clamp(largest * setPoint / available, 0.0, 100.0);
        }
      } else if (flow > setPoint) {
        if (flap > 0.0) {
          flap -= flow >= setPoint + kFlowBand ? kFlapFastPerTick : kFlapSlowPerTick;
          flap = std::max(flap, 0.0);
        }
        ApplyFlow();
        flow = std::max(flow, setPoint);
      } else {
        // Opening never passes largest, and flow is capped at the set point the same way.
        if (flap >= largest) {
          flap = largest;
        } else {
          flap += flow <= setPoint - kFlowBand ? kFlapFastPerTick : kFlapSlowPerTick;
          flap = std::min(flap, largest);
        }
        ApplyFlow();
        flow = std::min(flow, setPoint);
      }
      break;
    }
    default:  // re-opening: needs no power
      flap = std::min(100.0, flap + kFlapReopeningPerTick);
      if (flap == 100.0) state = kPsvpOpen;
      ApplyFlow();
      break;
  }
}

void DuctLine::Update() {
  // The published switch is read before the valve motor so it drives this tick's travel.
  SwitchFromJoystick();
  ValveMotor();
  // Loss lowers pressure only when outside air is warmer than T_Reg, which the line's regulator
  // last set on the previous tick. Example: 30 outside and 10 regulated take off 10.
  const double loss = std::max(0.0, (SkvOutsideTemp - T_Reg[i_]) / 2.0);
  // Each line takes its own side engine (1 for left, 3 for right) in full plus half each of engine
  // 2 and the APU. Example: 90 + 0.5 * 80 + 0 - 0 = 130 gives the maximum factor of 18.
  const double ownSide = i_ == 0 ? BleedUnitPressure[0] : BleedUnitPressure[2];
  LinePressure[i_] = ownSide + 0.5 * BleedUnitPressure[1] + 0.5 * ApuBleedPressure - loss;
  LinePressureFactor[i_] =
      SlewedAsym(PressureFactorFor(LinePressure[i_]), LinePressureFactorPrev[i_],
                 kFactorRisePerTick, kFactorFallPerTick);
  FlowRegulator();
  // The regulator's flow is slewed again against the previous tick and clamped to 0..18;
  // LineFlowChange is the per-tick change the cabin reads as its supply change.
  double flow = SlewedAsym(LineFlow[i_], LineFlowPrev[i_], kFlowRisePerTick, kFlowFallPerTick);
  flow = std::clamp(flow, 0.0, kFlowMax);
  LineFlow[i_] = flow;
  LineFlowChange[i_] = flow - LineFlowPrev[i_];
  KranNadduvaPos_Prev[i_] = KranNadduvaPos[i_];
  LinePressureFactorPrev[i_] = LinePressureFactor[i_];
  LineFlowPrev[i_] = flow;
  kTempRegulators[i_]->Update();
}

void DuctLine::Save(frame::ISaveLoadS* service) const {
  // The line's own keys come first and its regulator's follow, in the same order for save and
  // load.
  SkvSaveFields(service, i_, DuctFields(i_));
  kTempRegulators[i_]->Save(service);
}

void DuctLine::Load(frame::ISaveLoadS* service) {
  SkvLoadFields(service, i_, DuctFields(i_));
  kTempRegulators[i_]->Load(service);
}

}  // namespace engsystems
