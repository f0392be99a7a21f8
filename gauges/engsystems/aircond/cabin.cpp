/*
 * Models cabin altitude H_Kab and the cabin-to-outside differential Perepad from the duct lines'
 * flows, the doors and the dump switch. Each Update takes the two lines' flows as supply, decides
 * whether the cabin is sealed, then moves H_Kab through Unsealed, which follows the aircraft's
 * altitude, or Sealed, which sums leak, regulator, dump and pressurising-impulse rates. Pressure
 * comes from the altitude table, and the differential computed at the end of one tick is what the
 * next tick's seal and leak logic reads. The cabin's temperature regulators, from index
 * kDuctLineCount on, are updated, saved and loaded here, and the _Prev copies are written last.
 */
#include "aircond/cabin.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "aircond/bleed_lines.h"
#include "aircond/skv.h"
#include "aircond/skv_save.h"
#include "aircond/temp_regulator.h"
#include "cockpit/small_gauges.h"
#include "electrical.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "table_lookup.h"

namespace engsystems {

int32_t FlMainExitOpening = 0;
VK_PROBE(FlMainExitOpening);
double CabinExitValue = 0.0;
VK_PROBE(CabinExitValue);
int32_t CabinDoorVarId[kCabinDoorCount] = {-1, -1, -1, -1};
VK_PROBE(CabinDoorVarId);
int32_t hermetic = 0;
VK_PROBE(hermetic);
int32_t HermeticVarId = -1;
VK_PROBE(HermeticVarId);
int32_t ZadArdVarId = -1;
VK_PROBE(ZadArdVarId);
// Sealed divides this by 760 for the target pressure, so 650 gives about 0.855.
double ZadachikP_Value = 650.0;
VK_PROBE(ZadachikP_Value);
double CabinSupply = 0.0;
VK_PROBE(CabinSupply);
double CabinSupplyChange = 0.0;
VK_PROBE(CabinSupplyChange);
double CabinSupplyLimit = 0.0;
VK_PROBE(CabinSupplyLimit);
int32_t CabinRegulating = 0;
VK_PROBE(CabinRegulating);
double CabinTargetAltitude = 0.0;
VK_PROBE(CabinTargetAltitude);
double CabinTargetPressure = 0.0;
VK_PROBE(CabinTargetPressure);
double CabinAltitudeError = 0.0;
VK_PROBE(CabinAltitudeError);
double H_Kab = 0.0;
VK_PROBE(H_Kab);
double P_Kab = 0.0;
VK_PROBE(P_Kab);
double Perepad = 0.0;
VK_PROBE(Perepad);
double CabinAltitudeMargin = 0.0;
VK_PROBE(CabinAltitudeMargin);
double VV = 0.0;
VK_PROBE(VV);
int32_t ARDSbros = 0;
VK_PROBE(ARDSbros);
int32_t ARDSbrosSwState = 0;
VK_PROBE(ARDSbrosSwState);
double VV_ImpNadduva = 0.0;
VK_PROBE(VV_ImpNadduva);
double VV_Utechki = 0.0;
VK_PROBE(VV_Utechki);
double VV_Reg = 0.0;
VK_PROBE(VV_Reg);
double VV_Sbros = 0.0;
VK_PROBE(VV_Sbros);
double TObogrevaDverey = 0.0;
VK_PROBE(TObogrevaDverey);
double T_LPlusR_Line = 0.0;
VK_PROBE(T_LPlusR_Line);
double V_OhlPriPolete = 0.0;
VK_PROBE(V_OhlPriPolete);
uint32_t UskorRegimSw_State = 2;
VK_PROBE(UskorRegimSw_State);
uint32_t PerekrObogrevaSw_State = 0;
VK_PROBE(PerekrObogrevaSw_State);
double VV_Prev = 0.0;
VK_PROBE(VV_Prev);
double VV_Reg_Prev = 0.0;
VK_PROBE(VV_Reg_Prev);
double VV_Utechki_Prev = 0.0;
VK_PROBE(VV_Utechki_Prev);
double Perepad_Prev = 0.0;
VK_PROBE(Perepad_Prev);
double VV_Sbros_Prev = 0.0;
VK_PROBE(VV_Sbros_Prev);
double VV_ImpNadduva_Prev = 0.0;
VK_PROBE(VV_ImpNadduva_Prev);
double TObogrevaDverey_Prev = 0.0;
VK_PROBE(TObogrevaDverey_Prev);
double T_LPlusR_Line_Prev = 0.0;
VK_PROBE(T_LPlusR_Line_Prev);
int32_t CounterTickGermPriNadduve = 0;
VK_PROBE(CounterTickGermPriNadduve);
// Starts at 1 so a cabin already sealed on the first tick does not start the pressurising impulse.
int32_t hermetic_prev = 1;
VK_PROBE(hermetic_prev);

Cabin Kabina;

namespace {

// Altitude rows against pressure relative to the 0 row; lookups use column 1 and need altitudes
// ascending, as the static_assert checks.
constexpr double kPressureTable[][2] = {
    {0.0, 1.0},        {100.0, 0.9882},   {200.0, 0.9764},   {300.0, 0.9649},   {400.0, 0.9534},
    {500.0, 0.9421},   {600.0, 0.9308},   {700.0, 0.9197},   {800.0, 0.9087},   {900.0, 0.8976},
    {1000.0, 0.8868},  {1500.0, 0.8343},  {2000.0, 0.7843},  {2500.0, 0.7368},  {3000.0, 0.6917},
    {3500.0, 0.6488},  {4000.0, 0.6082},  {4500.0, 0.5695},  {5000.0, 0.5326},  {5500.0, 0.498},
    {6000.0, 0.4654},  {6500.0, 0.4343},  {7000.0, 0.405},   {7500.0, 0.3772},  {8000.0, 0.3511},
    {8500.0, 0.3263},  {9000.0, 0.3032},  {9500.0, 0.2812},  {10000.0, 0.2607}, {10500.0, 0.2413},
    {11000.0, 0.223},  {11500.0, 0.2062}, {12000.0, 0.1905}, {13000.0, 0.1628}, {14000.0, 0.1389},
    {15000.0, 0.1187}, {20000.0, 0.0538},
};
constexpr int kPressureRows = static_cast<int>(std::size(kPressureTable));
static_assert(kPressureRows == 37);
static_assert(AscendingRows(kPressureTable));
// The rows around the cabin altitude of the previous tick's read.
int PressureSegment = -1;

constexpr double kVvSlew = 1.3888888888888888;
// An unsealed cabin chases the aircraft's altitude at 0.3/18 of the gap per tick, never more than
// 50.
constexpr double kFollowRate = 0.3 / 18.0;
constexpr double kFollowMax = 50.0;
// At a differential of 0.03 or more all doors and the window are forced shut; at -0.01 or below
// the cabin counts as unsealed.
constexpr double kDoorsHeldDifferential = 0.03;
constexpr double kUnsealedDifferential = -0.01;
constexpr double kFlightCooling = 0.00016666666666666666;
constexpr double kDumpSlew = 0.01;
constexpr double kImpulseSlew = 0.009259259259259259;
constexpr double kLeakSlew = 0.0030864197530864196;
constexpr double kRegulatorSlew = 0.005;
constexpr double kMaxDifferential = 0.59;
// The pressurising impulse lasts 54 ticks, 3 s at 18 ticks per second.
constexpr int32_t kImpulseTicks = 54;

// The four door-open flags, in the order of their named variables.
int32_t* const kDoorFlags[kCabinDoorCount] = {&FrontDoorOpen, &AftDoorOpen, &FrontCargoDoorOpen,
                                              &AftCargoDoorOpen};

TokenVar CabinExitVar{868};

}  // namespace

double CabinPressureAt(double altitudeM) {
  return TableLookupFrom(kPressureTable, kPressureRows, altitudeM, 1, PressureSegment);
}

double CabinAltitudeAt(double pressure) {
  return TableLookupInverse(kPressureTable, kPressureRows, pressure, 1);
}

// The regulator follows the aircraft's climb rate v only in the direction that closes the cabin
// altitude error e, then caps it by the error's size. Example: v 0.2, e 60 gives min(0.2, 0.1111)
// = 0.1111.
double RegulatorRateFor(double v, double e, double aircraftAltitude, double outsidePressure,
                        double cabinPressure) {
  double rate = 0.0;
  double sign = 1.0;
  if (v > 0.0) {
    if (e <= 0.0) return 0.0;
    rate = v;
  } else if (v < 0.0) {
    // Descending below 4000 with outside pressure above the cabin's, the cabin descends with the
    // aircraft at no more than 0.1667 per tick, whatever e is.
    if (aircraftAltitude < 4000.0 && outsidePressure > cabinPressure) {
      return std::max(v, -0.16666666666666666);
    }
    if (e >= 0.0) return 0.0;
    // Fast descents are scaled, slower ones use a fixed 0.1389; the magnitude is made positive for
    // the caps and the sign restored at the end. Example: v -1.1111 gives 0.1667, cut to 0.1389
    // for an error of 120, returned as -0.1389.
    rate = v < -0.6111111111111112 ? v / 1.1111111111111112 * 0.16666666666666666
                                   : -0.1388888888888889;
    sign = -1.0;
    rate = -rate;
  }
  const double error = std::fabs(e);
  if (error > 150.0) {
    rate = std::min(rate, 0.16666666666666666);
  } else if (error > 100.0) {
    rate = std::min(rate, 0.1388888888888889);
  } else if (error > 50.0) {
    rate = std::min(rate, 0.1111111111111111);
  } else if (error > 0.0) {
    rate = std::min(rate, 0.08333333333333333);
  } else {
    // A zero error, like a zero v, yields no movement.
    rate = 0.0;
  }
  return rate * sign;
}

void CabinExitKeyHook() {
  // Sets the flag only while the last read exit value is zero; in this file only Reset and Load
  // clear it.
  if (CabinExitValue == 0.0) FlMainExitOpening = 1;
}

void Cabin::InitExitVariable() {
  CabinExitVar.Init();
  CabinExitValue = CabinExitVar.value();
}

void Cabin::Reset() {
  CabinSupply = CabinSupplyChange = VV_ImpNadduva = VV_ImpNadduva_Prev = 0.0;
  H_Kab = P_Kab = Perepad = Perepad_Prev = VV = VV_Prev = VV_Reg_Prev = VV_Utechki_Prev = 0.0;
  VV_Sbros_Prev = TObogrevaDverey = TObogrevaDverey_Prev = T_LPlusR_Line = 0.0;
  T_LPlusR_Line_Prev = V_OhlPriPolete = 0.0;
  ZadachikP_Value = 650.0;
  hermetic_prev = 1;
  CounterTickGermPriNadduve = ARDSbros = FlMainExitOpening = 0;
  PerekrObogrevaSw_State = 0;
  UskorRegimSw_State = 2;
  // Regulators below kDuctLineCount belong to the duct lines, which initialise their own.
  for (int i = kDuctLineCount; i < kTempRegulatorCount; ++i) kTempRegulators[i]->Init(i);
}

double Cabin::RegulatorRate() const {
  return RegulatorRateFor(SkvClimbPerTick, CabinAltitudeError, SkvAltitude, SkvOutsidePressure,
                          P_Kab);
}

// The cabin follows the outside; with a differential of 0.01 or more above it, nothing moves.
void Cabin::Unsealed() {
  // Clearing the impulse state makes a later seal start from zero.
  CounterTickGermPriNadduve = 0;
  VV_ImpNadduva = VV_Reg_Prev = V_OhlPriPolete = 0.0;
  const double margin = CabinAltitudeMargin;
  double vv = 0.0;
  // Margins within 1 either way are a dead band; a cabin above the aircraft descends only while
  // the differential is below 0.01.
  if (margin >= 0.0) {
    vv = margin <= 1.0 ? 0.0 : std::min(margin * kFollowRate, kFollowMax);
  } else if (Perepad < 0.01) {
    vv = margin >= -1.0 ? 0.0 : std::max(margin * kFollowRate, -kFollowMax);
  } else {
    VV = 0.0;
    return;
  }
  // Example: margin 600 asks for 600 * 0.3 / 18 = 10 per tick before the slew against the previous
  // VV.
  VV = Slewed(vv, VV_Prev, kVvSlew);
  H_Kab += VV;
}

void Cabin::Sealed() {
  const double margin = CabinAltitudeMargin;
  const bool airborne = OnGround == 0;
  V_OhlPriPolete = airborne && SkvAltitude > 3000.0 ? kFlightCooling : 0.0;
  // The dump rate is set only with the cabin below the aircraft; otherwise VV_Sbros is 0 from
  // Update and slews down. Example: margin 180 gives 180 * 0.1 / 18 = 1.0.
  if (ARDSbros != 0 && margin > 0.0) {
    VV_Sbros = margin <= 10.0 ? 1.0 / 18.0 : std::min(margin * 0.1 / 18.0, 1.5);
  }
  VV_Sbros = Slewed(VV_Sbros, VV_Sbros_Prev, kDumpSlew);
  // The regulator works only with the cabin at least 200 below the aircraft and no dump.
  CabinRegulating = margin >= 200.0 && ARDSbros == 0 ? 1 : 0;
  const bool regulating = CabinRegulating != 0;
  // Sealing with supply above 0.3 starts the impulse; each of its ticks lowers VV_ImpNadduva in
  // proportion to supply, about 0.0072 for supply 12.
  if (CounterTickGermPriNadduve == 0 && hermetic_prev == 0 && CabinSupply > 0.3) {
    CounterTickGermPriNadduve = kImpulseTicks;
  }
  if (CounterTickGermPriNadduve != 0) {
    VV_ImpNadduva -= CabinSupply / 12.0 * 0.0072016460905349805;
    --CounterTickGermPriNadduve;
  }
  const double x = CabinSupplyChange;
  // Supply rising by 0.009 or more per tick deepens the impulse, bounded at -0.6111 while
  // regulating; otherwise a negative impulse decays toward 0 by 0.00123 per tick.
  if (x >= 0.009) {
    VV_ImpNadduva -= x / 0.037037037037037035 * 0.0051440329218107005;
    if (regulating) VV_ImpNadduva = std::max(VV_ImpNadduva, -0.6111111111111112);
  } else if (VV_ImpNadduva < 0.0 && (regulating || x < -0.009 || CabinSupply < 0.1)) {
    VV_ImpNadduva = std::min(0.0, VV_ImpNadduva + 0.0012345679012345679);
  }
  VV_ImpNadduva = Slewed(VV_ImpNadduva, VV_ImpNadduva_Prev, kImpulseSlew);
  // With supply, the leak is the shortfall's share of 0.3889. Example: Perepad 0.59 gives a limit
  // of 3.0, and supply 1.5 a leak of 0.194; supply at or above the limit leaves it at 0.
  if (Perepad > 0.0) {
    if (CabinSupply > 0.1) {
      CabinSupplyLimit = 5.084745762711865 * Perepad;
      if (CabinSupply < CabinSupplyLimit) {
        VV_Utechki = (CabinSupplyLimit - CabinSupply) / CabinSupplyLimit * 0.3888888888888889;
      }
    } else if (!airborne) {
      VV_Utechki = 0.1111111111111111;
    } else {
      // Airborne without supply, the leak scales with Perepad over the 0.59 maximum, faster above
      // 2800.
      const double rate = SkvAltitude <= 2800.0 ? 0.8333333333333334 : 1.6666666666666667;
      VV_Utechki = Perepad * rate / kMaxDifferential;
    }
  }
  VV_Utechki = Slewed(VV_Utechki, VV_Utechki_Prev, kLeakSlew);
  // Unregulated, the impulse moves H_Kab directly and the regulator's history is cleared so it
  // restarts from zero.
  if (!regulating) {
    H_Kab += VV_ImpNadduva;
    VV_Reg_Prev = 0.0;
  } else {
    if (CabinSupply > 0.1) {
      // The target keeps the differential at or below kMaxDifferential; climbing or below 4000 it
      // is the selector value, otherwise outside pressure plus the differential.
      if (Perepad > kMaxDifferential) {
        CabinTargetPressure = P_Kab - (Perepad - kMaxDifferential);
      } else if (SkvClimbPerTick >= 0.0 || SkvAltitude < 4000.0) {
        CabinTargetPressure = ZadachikP_Value / 760.0;
      } else {
        const double r = SkvClimbPerTick * 0.18999999999999995 / 5600.0;
        if (Perepad_Prev - Perepad > r) Perepad = Perepad_Prev - r;
        CabinTargetPressure = SkvOutsidePressure + Perepad;
      }
      // Example: selector 650 gives 0.855, which falls between the 1000 and 1500 table rows.
      CabinTargetAltitude = CabinAltitudeAt(CabinTargetPressure);
      CabinAltitudeError = CabinTargetAltitude - H_Kab;
      VV_Reg = RegulatorRate();
    }
    // Without supply, VV_Reg stays 0 from Update and slews down.
    VV_Reg = Slewed(VV_Reg, VV_Reg_Prev, kRegulatorSlew);
  }
  VV = Slewed(VV_Utechki + VV_Reg + VV_Sbros, VV_Prev, kVvSlew);
  H_Kab += VV;
  // The impulse is added after H_Kab moves, so when regulating it shows in VV but not in H_Kab.
  VV += VV_ImpNadduva;
}

// A variable the simulator refused (id -1) is not written.
// The service is taken once for the group; without one nothing is written, as with the wrapper.
void Cabin::PublishNamed() const {
  const auto write = frame::host::PanelService<sdk::SetNamedVariableTypedValueFn>(
      sdk::kSlotSetNamedVariableTypedValue);
  auto set = [write](int32_t id, double value) {
    if (id != -1 && write != nullptr) write(id, value, UnitsBool);
  };
  // Door flags, hermetic and the selector value are all written with UnitsBool.
  for (int d = 0; d < kCabinDoorCount; ++d) set(CabinDoorVarId[d], *kDoorFlags[d]);
  set(HermeticVarId, hermetic);
  set(ZadArdVarId, ZadachikP_Value);
}

void Cabin::Update() {
  CabinSupply = LineFlow[0] + LineFlow[1];
  CabinSupplyChange = LineFlowChange[0] + LineFlowChange[1];
  CabinAltitudeMargin = SkvAltitude - H_Kab;
  CabinExitValue = CabinExitVar.Refresh();
  // Perepad here is the previous tick's, so a held differential shuts the doors before this tick's
  // seal check.
  if (Perepad >= kDoorsHeldDifferential) {
    for (int32_t* door : kDoorFlags) *door = 0;
    WindowAgree = 0;
  }
  bool closed = WindowAgree == 0;
  for (const int32_t* door : kDoorFlags) closed = closed && *door == 0;
  hermetic = closed && Perepad > kUnsealedDifferential ? 1 : 0;
  // Rate components start from zero each tick so only the branch that sets them contributes.
  VV_Utechki = VV_Reg = VV_Sbros = 0.0;
  CabinRegulating = 0;
  ARDSbros = ARDSbrosSwState == 1 && MainDcPower != 0 ? 1 : 0;
  // Dumping with the cabin at or above the aircraft unseals it.
  if (ARDSbros != 0 && CabinAltitudeMargin <= 0.0) hermetic = 0;
  if (hermetic == 0) {
    Unsealed();
  } else {
    Sealed();
  }
  // Pressure and differential are computed after H_Kab moves, for the next tick's checks.
  P_Kab = CabinPressureAt(H_Kab);
  Perepad = P_Kab - SkvOutsidePressure;
  // Door air is 70 with supply of 0.3 or more and the breaker on, otherwise the outside
  // temperature.
  const double doorAir = CabinSupply >= 0.3 && DoorHeatingBreaker != 0 ? 70.0 : SkvOutsideTemp;
  TObogrevaDverey = Slewed(doorAir, TObogrevaDverey_Prev, 0.5555555555555556);
  T_LPlusR_Line = Slewed((T_RgrT[0] + T_RgrT[1]) / 2.0, T_LPlusR_Line_Prev, 0.2777777777777778);
  for (int i = kDuctLineCount; i < kTempRegulatorCount; ++i) kTempRegulators[i]->Update();
  PublishNamed();
  // Previous-tick copies are stored last, after publishing.
  hermetic_prev = hermetic;
  Perepad_Prev = Perepad;
  VV_Prev = VV;
  VV_Reg_Prev = VV_Reg;
  VV_Sbros_Prev = VV_Sbros;
  VV_ImpNadduva_Prev = VV_ImpNadduva;
  VV_Utechki_Prev = VV_Utechki;
  TObogrevaDverey_Prev = TObogrevaDverey;
  T_LPlusR_Line_Prev = T_LPlusR_Line;
}

namespace {

// The cabin's saved fields, in the order they are written and read.
const SkvField kCabinKeys[] = {
    {"Kabina_VV_ImpNadduva", kSkvModelRange, &VV_ImpNadduva},
    {"Kabina_VV_ImpNadduva_Prev", kSkvModelRange, &VV_ImpNadduva_Prev},
    {"Kabina_ZadachikP_Value", kSkvModelRange, &ZadachikP_Value},
    {"Kabina_hermetic_prev", frame::kSwitch, &hermetic_prev},
    {"Kabina_CounterTickGermPriNaddu", frame::KeyRange::Positions(0, kImpulseTicks),
     &CounterTickGermPriNadduve},
    {"Kabina_H_Kab", kSkvModelRange, &H_Kab},
    {"Kabina_P_Kab", kSkvModelRange, &P_Kab},
    {"Kabina_Perepad", kSkvModelRange, &Perepad},
    {"Kabina_Perepad_Prev", kSkvModelRange, &Perepad_Prev},
    {"Kabina_VV", kSkvModelRange, &VV},
    {"Kabina_VV_Prev", kSkvModelRange, &VV_Prev},
    {"Kabina_VV_Reg_Prev", kSkvModelRange, &VV_Reg_Prev},
    {"Kabina_VV_Utechki_Prev", kSkvModelRange, &VV_Utechki_Prev},
    {"Kabina_ARDSbros", frame::kSwitch, &ARDSbros},
    {"Kabina_ARDSbrosSwState", frame::kSwitch, &ARDSbrosSwState},
    {"Kabina_VV_Sbros_Prev", kSkvModelRange, &VV_Sbros_Prev},
    {"Kabina_FlMainExitOpening", frame::kSwitch, &FlMainExitOpening},
    {"Kabina_TObogrevaDverey", kSkvTemperature, &TObogrevaDverey},
    {"Kabina_TObogrevaDverey_Prev", kSkvTemperature, &TObogrevaDverey_Prev},
    {"Kabina_T_LPlusR_Line", kSkvTemperature, &T_LPlusR_Line},
    {"Kabina_T_LPlusR_Line_Prev", kSkvTemperature, &T_LPlusR_Line_Prev},
    {"Kabina_V_OhlPriPolete", kSkvModelRange, &V_OhlPriPolete},
    {"Kabina_UskorRegimSw_State", frame::KeyRange::Positions(0, 2), &UskorRegimSw_State},
    {"Kabina_PerekrObogrevaSw_State", frame::kSwitch, &PerekrObogrevaSw_State},
};

}  // namespace

void Cabin::Save(frame::ISaveLoadS* service) const {
  // Cabin keys come first, then the cabin regulators, in the same order as Load.
  for (const SkvField& k : kCabinKeys) SkvSave(service, k.stem, k);
  for (int i = kDuctLineCount; i < kTempRegulatorCount; ++i) kTempRegulators[i]->Save(service);
}

void Cabin::Load(frame::ISaveLoadS* service) {
  for (const SkvField& k : kCabinKeys) SkvLoad(service, k.stem, k);
  for (int i = kDuctLineCount; i < kTempRegulatorCount; ++i) kTempRegulators[i]->Load(service);
}

}  // namespace engsystems
