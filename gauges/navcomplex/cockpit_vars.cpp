/*
 * Each tick, the module's instrument, switch and lamp states become named variables and exchanger
 * slots, and the exchanger's power and battery slots are read back into the In globals.
 * CockpitVarsCreate must run first, because it fills CockpitVarIds, and each id in it sits at the
 * same index as its entry in kNamedVars. VcVarsUpdate then runs the named-variable writes, the
 * binding step, the exchanger output, the exchanger input and the spoiler step. Both tables are
 * walked through index sequences, so each write and each value function is fixed when the code is
 * compiled. The free formulas scale module values into the ranges that the animations and slots
 * take.
 */
#include "cockpit_vars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

#include "flight/absu_panel.h"
#include "flight/absu_pitch.h"
#include "flight/absu_roll.h"
#include "flight/absu_warnings.h"
#include "flight/air_instruments.h"
#include "flight/altimeters.h"
#include "flight/attitude.h"
#include "flight/autothrottle.h"
#include "flight/autothrottle_panel.h"
#include "flight/breakers.h"
#include "flight/gear_trim.h"
#include "flight/gyros.h"
#include "flight/lights.h"
#include "flight/radio_alt.h"
#include "flight/recorder.h"
#include "flight/stabilizer.h"
#include "frame/convert.h"
#include "frame/exchanger.h"
#include "frame/exchanger_slots.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "input/button_commands.h"
#include "module.h"
#include "navigation/ark.h"
#include "navigation/heading.h"
#include "navigation/heading_panels.h"
#include "navigation/indicators.h"
#include "navigation/nvu_panels.h"
#include "power_feed.h"
#include "published_vars.h"

namespace navcomplex {

// Every power reading starts at 0, so a system that tests one sees its bus unpowered until the
// exchanger first accepts a read at the end of a tick.
int32_t InDcPower = 0;
VK_PROBE(InDcPower);
int32_t InBus8Powered = 0;
VK_PROBE(InBus8Powered);
int32_t InBus7Powered = 0;
VK_PROBE(InBus7Powered);
int32_t InBus6Powered = 0;
VK_PROBE(InBus6Powered);
int32_t InBus5Powered = 0;
VK_PROBE(InBus5Powered);
int32_t InBus2Powered = 0;
VK_PROBE(InBus2Powered);
int32_t InBus0Powered = 0;
VK_PROBE(InBus0Powered);
// Indexed like the first four entries of ExchangerInput's slot list: battery 1 at 0 through
// battery 4 at 3.
int32_t InBatteryOn[4] = {};
VK_PROBE(InBatteryOn);
// Cleared and rebuilt on each ExchangerInput from that tick's battery readings.
int32_t XchgAnyBatteryOn = 0;
VK_PROBE(XchgAnyBatteryOn);
// Only ever set to 1 in this file, so once latched, slot XchgAbsuLatch reads 1 for the rest of the
// module's life.
int32_t XchgAbsuLatch = 0;
VK_PROBE(XchgAbsuLatch);
// Because this starts at 0, a side-window request of 0 is not written until the request first
// changes.
int32_t KlappfensterLastWritten = 0;
VK_PROBE(KlappfensterLastWritten);
// Same length and order as kNamedVars: entry i's id is CockpitVarIds[i], and WriteNamedVariable<I>
// indexes it with the table position.
int32_t CockpitVarIds[75] = {};
VK_PROBE(CockpitVarIds);

namespace {

// Host tokens the exchanger output reads.
sdk::MODULE_VAR OnGroundVar = {60, nullptr, 0, 0.0, 0.0};
// Each var_value keeps the last value a lookup filled in, and it stays 0.0 until the first lookup.
sdk::MODULE_VAR Token318Var = {318, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Token322Var = {322, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Token551Var = {551, nullptr, 0, 0.0, 0.0};
// Looked up in VcVarsUpdate before the named variables are written, so "US" reads this tick's
// value.
sdk::MODULE_VAR AirspeedVar = {61, nullptr, 0, 0.0, 0.0};  // indicated airspeed, knots

// Flag maps any nonzero value to 1.0, for example -1 to 1.0. Num keeps the value itself, so a
// selector at 2 gives 2.0.
double Flag(int32_t v) { return v != 0 ? 1.0 : 0.0; }
double Num(int32_t v) { return static_cast<double>(v); }

// How a named variable is created and written.
enum class Write {
  // Written from its value function on every VcVarsUpdate.
  kEveryTick,
  kNotHere,        // created here, written by a gauge callback
  kNotHereShared,  // the same, and created only when no module has made it yet
  kOnChange,       // written when the module's value differs from the value last written
};

// Value is null for the two not-here kinds. That is safe because WriteNamedVariable calls it only
// for kEveryTick and kOnChange entries.
struct NamedVar {
  const char* name;
  Write write;
  double (*value)();
};

// The named variables in the order they are created and written.
constexpr std::array<NamedVar, 75> kNamedVars = {{
    {"NVU_V52_Z", Write::kEveryTick, [] { return NVU_V52_Z; }},
    {"NVU_V52_S", Write::kEveryTick, [] { return NVU_V52_S; }},
    {"BUSTERCOVER", Write::kEveryTick, [] { return Num(ABSU_BUST_KRY); }},
    {"SWITCH_BUSTER1", Write::kEveryTick, [] { return Num(ABSU_BUST_1_KEY); }},
    {"SWITCH_BUSTER2", Write::kEveryTick, [] { return Num(ABSU_BUST_2_KEY); }},
    {"SWITCH_BUSTER3", Write::kEveryTick, [] { return Num(ABSU_BUST_3_KEY); }},
    {"CUSTOM_BANK", Write::kNotHere, nullptr},
    {"CUSTOM_PITCH", Write::kNotHere, nullptr},
    {"Dir_gliss", Write::kEveryTick,
     [] { return DirGlissValue(AdiPitchCommand, AdiGlideNoSignal != 0, AtTestActive != 0); }},
    {"Dir_kurs", Write::kEveryTick,
     [] { return DirKursValue(AdiRollCommand, AdiLocNoSignal != 0, AtTestActive != 0); }},
    {"INDEX_BANK", Write::kEveryTick, [] { return AdiLeftBank; }},
    {"INDEX_GLISS", Write::kEveryTick, [] { return IndexGlissValue(AbsuGlideIndex); }},
    {"INDEX_SPEED", Write::kEveryTick, [] { return IndexSpeedValue(AT_ON, AbsuSpeedIndex); }},
    {"INDEX_KURS", Write::kEveryTick, [] { return IndexKursValue(AbsuCourseIndex); }},
    {"ROTATE_PITCH", Write::kEveryTick, [] { return SORB_pkp_l_tang_dop; }},
    {"BLENK_KURS", Write::kEveryTick, [] { return Num(AdiCourseFlag); }},
    {"BLENK_GLISS", Write::kEveryTick, [] { return Num(AdiGlideFlag); }},
    {"BLENK_AG", Write::kEveryTick,
     [] { return BlenkAgValue(SORB_azs_pkp_l, AbsuPulse18, BkkTestSwitch, Cgv1Failed); }},
    {"SLIP_BALL", Write::kEveryTick, [] { return 0.0; }},
    {"NP", Write::kEveryTick, [] { return NP; }},
    {"NPZK", Write::kEveryTick, [] { return SORB_pnp_l_kurs_zad; }},
    {"NPZKINDEX", Write::kEveryTick, [] { return NPZKINDEX; }},
    {"NPZADKURS", Write::kEveryTick, [] { return SORB_absu_pnp_l_zpu; }},
    {"NPSTRELKA", Write::kEveryTick, [] { return NPSTRELKA; }},
    {"NPGLISS", Write::kEveryTick, [] { return NpGlissValue(NPGLISS); }},
    {"NPKURS", Write::kEveryTick, [] { return NpKursValue(NPKURS); }},
    {"NPK", Write::kEveryTick, [] { return Num(NPK); }},
    {"NPG", Write::kEveryTick, [] { return Num(NPG); }},
    {"NPKS", Write::kEveryTick, [] { return Num(NPKS); }},
    {"CUSTOM_ALTITUDE", Write::kEveryTick, [] { return CUSTOM_ALTITUDE; }},
    {"CUSTOM_PRESSURE", Write::kEveryTick, [] { return SORB_uvo_koh_zad_pos; }},
    {"CUSTOM_UVIDALTITUDE", Write::kEveryTick, [] { return CUSTOM_UVIDALTITUDE * 0.36; }},
    {"CUSTOM_UVIDPRESSURE", Write::kEveryTick, [] { return SORB_koh_zad_pos; }},
    {"AT", Write::kEveryTick, [] { return AirspeedNeedleValue(SORB_at_usi_ind_pos); }},
    {"US", Write::kEveryTick,
     [] { return AirspeedNeedleValue(IndicatedAirspeed(AirspeedVar.var_value)); }},
    {"RMI_KURS", Write::kEveryTick, [] { return RMI_KURS; }},
    {"RMI_STRELKA1", Write::kEveryTick, [] { return RMI_STRELKA1; }},
    {"RMI_STRELKA2", Write::kEveryTick, [] { return RMI_STRELKA2; }},
    {"RMI_SWITCH1", Write::kEveryTick, [] { return Num(SORB_iku_left_key); }},
    {"RMI_SWITCH2", Write::kEveryTick, [] { return Num(SORB_iku_right_key); }},
    {"CustomCG", Write::kEveryTick, [] { return StabModeValue(SORB_absu_zad_stab); }},
    {"STABCOVER", Write::kEveryTick, [] { return Num(SORB_absu_zad_stab_ruchn); }},
    {"STAB_MANUAL", Write::kEveryTick, [] { return StabManualValue(STAB_MANUAL); }},
    {"vbe_str_pos", Write::kEveryTick, [] { return vbe_str_pos; }},
    {"vbe_on", Write::kEveryTick, [] { return Vbe1Powered != 0 && Vbe1ShowFlag != 0 ? 1.0 : 0.0; }},
    {"PN5_SELECTOR", Write::kEveryTick, [] { return Num(SORB_absu_pult_perekl); }},
    {"PN5_PODGNAV", Write::kEveryTick, [] { return Num(SORB_absu_pult_key_p_nav); }},
    {"PN5_PODGPOS", Write::kEveryTick, [] { return Num(SORB_absu_pult_key_p_pos); }},
    {"PN5_DIRECT", Write::kEveryTick, [] { return Num(SORB_absu_pult_key_str); }},
    {"PU_TURN", Write::kEveryTick, [] { return PU_TURN * -4.0; }},
    {"PU_STABKREN", Write::kEveryTick, [] { return Num(SORB_absu_pult_key_kren); }},
    {"PU_STABPITCH", Write::kEveryTick, [] { return Num(SORB_absu_pult_key_tang); }},
    {"KOLONKA_POS", Write::kEveryTick, [] { return KOLONKA_POS; }},
    {"SHTURVAL_POS", Write::kEveryTick, [] { return SHTURVAL_POS / 163.83; }},
    {"RV5_ALT_M", Write::kEveryTick, [] { return RV5_ALT_M; }},
    {"RV5_INDEX_M", Write::kEveryTick, [] { return SORB_rv_5m_num1_warn_alt; }},
    {"RV5_BLENK", Write::kEveryTick, [] { return Num(RV5_BLENK); }},
    {"AUASP_ALPHA", Write::kEveryTick, [] { return AuaspAlpha * 12.0 + 180.0; }},
    {"AUASP_SEKTOR", Write::kEveryTick, [] { return AuaspSector * 12.0 - 180.0; }},
    {"AUASP_N", Write::kEveryTick, [] { return LoadFactorNeedleValue(AuaspG); }},
    {"AUASP_N_P", Write::kEveryTick, [] { return AuaspMaxGPointer + 90.0; }},
    {"AUASP_N_M", Write::kEveryTick, [] { return AuaspMinGPointer + 90.0; }},
    {"AZS_FARY_FUZ_REZIM", Write::kEveryTick, [] { return Num(SORB_azs_fary_rezim_f); }},
    {"AZS_FARY_KR_REZIM", Write::kEveryTick, [] { return Num(SORB_azs_fary_rezim_k); }},
    {"AZS_FARY_FUZ", Write::kEveryTick, [] { return Num(SORB_azs_fary_f); }},
    {"AZS_FARY_KR", Write::kEveryTick, [] { return Num(SORB_azs_fary_k); }},
    {"AZS_FARY_POL", Write::kEveryTick, [] { return Num(SORB_azs_fary_pol); }},
    {"AZS_STOYKA", Write::kEveryTick, [] { return Num(SORB_azs_koleso_on); }},
    {"AZS_STOYKA_UGOL", Write::kEveryTick, [] { return Num(AZS_KOLESO); }},
    {"AZS_STOYKA_KR", Write::kEveryTick, [] { return Num(SORB_azs_koleso_on_kry); }},
    {"AZS_STOYKA_UGOL_KR", Write::kEveryTick, [] { return Num(SORB_azs_koleso_kry); }},
    // The angle-of-attack indicator's warning lamp, blinking while a warning stands.
    {"RV_5M_VC_LAMP", Write::kEveryTick,
     [] { return AuaspAlphaWarn != 0 || AuaspGWarn != 0 ? Num(AbsuBlinkPhase) : 0.0; }},
    // The radio altimeter's decision-height lamp, powered by the bus.
    {"AUASP_VC_LAMP", Write::kEveryTick, [] { return BusPower != 0 ? Num(Rv5m1BelowDh) : 0.0; }},
    {"KlappfensterAgree", Write::kOnChange, [] { return Num(SideWindowRequest); }},
    {"CUSTOM_EUP", Write::kNotHereShared, nullptr},
}};

// Variable I of the table, as WriteNamedVariables writes it. The table is a constant, so each
// entry's kind is settled and its value function called directly (and inlined) instead of the
// kind tested and the function called through its pointer on every tick.
template <std::size_t I>
void WriteNamedVariable(sdk::SetNamedVariableValueFn set) {
  // A constexpr copy lets the if constexpr branches pick the entry's kind when compiling, so no
  // call is emitted for entries whose value is null.
  constexpr NamedVar v = kNamedVars[I];
  if constexpr (v.write == Write::kEveryTick) {
    set(CockpitVarIds[I], v.value());
  } else if constexpr (v.write == Write::kOnChange) {
    // The test reads SideWindowRequest, the same source as the table's one kOnChange entry,
    // KlappfensterAgree.
    if (SideWindowRequest != KlappfensterLastWritten) {
      set(CockpitVarIds[I], v.value());
      // Recorded after the write, so a request going from 0 to 1 is written once, and later ticks
      // at 1 write nothing.
      KlappfensterLastWritten = SideWindowRequest;
    }
  }
}

// The comma fold runs left to right, so the 75 writes happen in table order, 0 to 74.
template <std::size_t... I>
void WriteNamedVariablesInOrder(sdk::SetNamedVariableValueFn set, std::index_sequence<I...>) {
  (WriteNamedVariable<I>(set), ...);
}

// In table order, one host call per variable written. The service is taken once for the whole
// table. Without it nothing is written (each call would do nothing) and the change-only
// variable still counts as written, as it would after a call that did nothing.
void WriteNamedVariables() {
  // One lookup of the host service for all 75 variables, instead of one per write.
  const auto set =
      frame::host::PanelService<sdk::SetNamedVariableValueFn>(sdk::kSlotSetNamedVariableValue);
  if (set == nullptr) {
    KlappfensterLastWritten = SideWindowRequest;
    return;
  }
  // The sequence 0..74 comes from the table's size, so adding an entry also needs CockpitVarIds to
  // grow to match.
  WriteNamedVariablesInOrder(set, std::make_index_sequence<kNamedVars.size()>{});
}

// One exchanger slot and the function giving the value published to it.
struct SlotValue {
  int slot;
  double (*value)();
};

namespace x = frame::xchg;

// The module's slots, written in this order each tick.
constexpr std::array<SlotValue, 33> kSlotValues = {{
    {x::XchgMarsRecorderPower, [] { return Flag(SORB_fice_mars); }},
    {x::XchgMsrpRecording, [] { return SORB_msrp_key_1 != 0 && SORB_msrp_key_2 != 0 ? 1.0 : 0.0; }},
    {x::XchgRadioAltimeter1Power, [] { return Flag(SORB_rv_5m_num1_azs_rv); }},
    {x::XchgRadioAltimeter2Power, [] { return Flag(SORB_rv_5m_num2_azs_rv); }},
    {x::XchgTrimNeutralLamp1, [] { return Flag(TabloTrimBLamp1); }},
    {x::XchgTrimNeutralLamp2, [] { return Flag(TabloTrimBLamp2); }},
    {x::XchgTrimNeutralLamp3, [] { return Flag(TabloTrimBLamp3); }},
    {x::XchgStabilizerMode, [] { return Num(SORB_absu_zad_stab); }},
    {x::XchgCourseSystem1Power, [] { return Flag(SORB_azs_ga1_vkl); }},
    {x::XchgCourseSystem2Power, [] { return Flag(SORB_azs_ga2_vkl); }},
    {x::XchgNavReceiver1Power, [] { return Flag(SORB_azs_kurs_mp1); }},
    {x::XchgAdf1Power, [] { return Num(SORB_ark_1_vkl); }},
    {x::XchgAdf2Power, [] { return Num(SORB_ark_2_vkl); }},
    {x::XchgBoosterGuardClosed, [] { return ABSU_BUST_KRY == 0 ? 1.0 : 0.0; }},
    {x::XchgHeadingGyro1, [] { return TksGa1Heading; }},
    {x::XchgHeadingGyro2, [] { return TksGa2Heading; }},
    {x::XchgHeadingMag1, [] { return TksMk1Heading; }},
    {x::XchgHeadingMag2, [] { return TksMk2Heading; }},
    {x::XchgWindowHeat1, [] { return Num(SORB_fice_obogr_1); }},
    {x::XchgWindowHeat2, [] { return Num(SORB_fice_obogr_2); }},
    {x::XchgWindowHeat3, [] { return Num(SORB_fice_obogr_3); }},
    {x::XchgUvoPointerAngle, [] { return CUSTOM_ALTITUDE; }},
    {x::XchgNosewheelSelector, [] { return Flag(AZS_KOLESO); }},
    {x::XchgApproachModeSwitch, [] { return Flag(SORB_absu_pult_key_p_pos); }},
    {x::XchgFlightDirectorSwitch, [] { return Flag(SORB_absu_pult_key_str); }},
    {x::XchgLandingLightsOn,
     [] { return SORB_azs_fary_k != 0 && SORB_azs_fary_f != 0 ? 1.0 : 0.0; }},
    {x::XchgLandingLightsPosition,
     [] { return LandingLightsPosition(SORB_azs_fary_rezim_k, SORB_azs_fary_rezim_f); }},
    {x::XchgTurnIndicatorPower, [] { return Flag(SORB_azs_eup); }},
    {x::XchgDecisionHeightPlus10, [] { return SORB_rv_5m_num1_warn_alt + 10.0; }},
    {x::XchgDecisionHeightPlus30, [] { return SORB_rv_5m_num1_warn_alt + 30.0; }},
    {x::XchgSirenSwitch, [] { return Flag(AZS_SIRENA); }},
    {x::XchgSpeakerSwitch, [] { return Flag(AZS_DINAMIK); }},
    {x::XchgAbsuLampCondition, [] { return Flag(AbsuGroundConfigLamp); }},
}};

// The slots of the table in its order, each value function called directly (the table is a
// constant, as for the named variables).
template <std::size_t... I>
void WriteTableSlots(std::index_sequence<I...>) {
  (Exchanger.PublishSlot(kSlotValues[I].slot, kSlotValues[I].value()), ...);
}

// A busy slot drops the write for this tick; nothing is retried.
void ExchangerOutput() {
  // The 33 table slots go first, then the slots computed below, in the order their values are
  // worked out.
  WriteTableSlots(std::make_index_sequence<kSlotValues.size()>{});

  // With gyro 1 at 10.0 and the others at 10.3, 9.8 and 370.4, every difference is within 0.5, so
  // the slot gets 1.0.
  Exchanger.PublishSlot(x::XchgHeadingsAgree,
                      HeadingsAgree(TksGa1Heading, TksGa2Heading, TksMk1Heading, TksMk2Heading));

  // Without the lookup service, the tokens keep their last looked-up values, or 0.0 before any
  // lookup.
  const auto lookup = frame::host::LookupService();
  if (lookup != nullptr) {
    lookup(&OnGroundVar);
    lookup(&Token322Var);
    lookup(&Token551Var);
  }
  // If CheckedTrunc returns false, the test fails on that alone, so a value it refuses never sets
  // the latch.
  int32_t onGround = 0;
  // Latched for the module's life on the first tick on the ground with both tokens up.
  if (frame::CheckedTrunc(OnGroundVar.var_value, onGround) && onGround != 0 &&
      Token322Var.var_value > 0.0 && Token551Var.var_value > 2.0) {
    // Nothing here clears it, so later ticks off the ground or with the tokens down still publish
    // 1.
    XchgAbsuLatch = 1;
  }
  Exchanger.PublishSlot(x::XchgAbsuLatch, Num(XchgAbsuLatch));

  // Looked up apart from the other tokens, just before the slot that reads it.
  if (lookup != nullptr) lookup(&Token318Var);
  Exchanger.PublishSlot(x::XchgToken318Band, Token318Band(Token318Var.var_value));

  // One bit per switch: with switches 1 and 3 on, 1 | 4 gives 5.
  const int32_t signs =
      (SORB_azs_dek_1 != 0 ? 1 : 0) | (SORB_azs_dek_2 != 0 ? 2 : 0) | (SORB_azs_dek_3 != 0 ? 4 : 0);
  Exchanger.PublishSlot(x::XchgCabinSigns, Num(signs));
}

void ExchangerInput() {
  // The eleven slots are read together: one test of their guards instead of eleven.
  static constexpr int kInputSlots[] = {
      x::XchgBattery1On,  x::XchgBattery2On,  x::XchgBattery3On,  x::XchgBattery4On,
      x::XchgBus0Powered, x::XchgBus2Powered, x::XchgBus5Powered, x::XchgBus6Powered,
      x::XchgBus7Powered, x::XchgBus8Powered, x::XchgDcPower};
  // in[i] matches kInputSlots[i]: indices 0..3 are the batteries, 4..9 the buses 0, 2, 5, 6, 7 and
  // 8, and 10 is DC power.
  double in[std::size(kInputSlots)];
  Exchanger.ReadSlots(kInputSlots, std::size(kInputSlots), in);
  // Cleared before the loop, so it reflects only this tick's battery readings. A battery whose
  // slot was busy keeps its previous reading and still counts.
  XchgAnyBatteryOn = 0;
  for (int i = 0; i < 4; ++i) {
    // Passing the previous reading is what lets a refused read leave the value as it was.
    InBatteryOn[i] = PowerReading(in[i], InBatteryOn[i]);
    if (InBatteryOn[i] != 0) XchgAnyBatteryOn = 1;
  }
  InBus0Powered = PowerReading(in[4], InBus0Powered);
  InBus2Powered = PowerReading(in[5], InBus2Powered);
  InBus5Powered = PowerReading(in[6], InBus5Powered);
  InBus6Powered = PowerReading(in[7], InBus6Powered);
  InBus7Powered = PowerReading(in[8], InBus7Powered);
  InBus8Powered = PowerReading(in[9], InBus8Powered);
  InDcPower = PowerReading(in[10], InDcPower);
}

}  // namespace

// Must run before the first VcVarsUpdate, because every write sends the id stored here.
void CockpitVarsCreate() {
  for (std::size_t i = 0; i < kNamedVars.size(); ++i) {
    const char* name = kNamedVars[i].name;
    // A variable another module created already (the engineering module makes "CUSTOM_PITCH"
    // and "KlappfensterAgree" too) is shared under the same id.
    if (kNamedVars[i].write == Write::kNotHereShared) {
      // The code treats -1 from the check as no variable by that name yet, and only then registers
      // one, so an id another module already made is reused.
      CockpitVarIds[i] = frame::host::check_named_variable(name);
      if (CockpitVarIds[i] == -1) CockpitVarIds[i] = frame::host::register_named_variable(name);
      continue;
    }
    // The id is not taken from registration but read back by name just after.
    frame::host::register_named_variable(name);
    CockpitVarIds[i] = frame::host::check_named_variable(name);
  }
}

// The token lookups come first, so the named variables and the spoiler step read this tick's
// values.
void VcVarsUpdate() {
  if (const auto lookup = frame::host::LookupService()) {
    lookup(&SpoilerHandleVar);
    lookup(&AirspeedVar);
  }
  WriteNamedVariables();
  VcVarsBindingStep();
  ExchangerOutput();
  ExchangerInput();
  // With this tick's DC power.
  VcVarsSpoilerStep();
}

// The command is scaled, clamped to ±14, then moved into -28..0. A pitch command of 5 gives
// -8.167, so -22.167. A command of -5 gives -5.833. With no glide signal or a test running, v is
// forced to 14, giving 0.
double DirGlissValue(double pitchCommand, bool glideAbsent, bool testActive) {
  double v = std::clamp(-pitchCommand * 1.633415, -14.0, 14.0);
  if (glideAbsent || testActive) v = 14.0;
  return v - 14.0;
}

// Mirror of DirGlissValue moved into 0..28. A roll command of 12 gives 7.0, so 21.0. With no
// localizer or a test running, v is forced to -14, giving 0.
double DirKursValue(double rollCommand, bool localizerAbsent, bool testActive) {
  double v = std::clamp(rollCommand * 0.583333, -14.0, 14.0);
  if (localizerAbsent || testActive) v = -14.0;
  return v + 14.0;
}

// A glide index of 50 gives -7.625. An index of 100 gives -15.25, clamped to -14.2.
double IndexGlissValue(double glideIndex) { return std::clamp(glideIndex * -0.1525, -14.2, 14.2); }

// Only an autothrottle value of exactly 1 shows the index. A speed index of 10 becomes -10, then
// 2.4. The ±60 clamp bounds the output to ±14.4.
double IndexSpeedValue(int32_t autothrottleOn, double speedIndex) {
  if (autothrottleOn != 1) return 0.0;
  return std::clamp(-speedIndex, -60.0, 60.0) * -0.24;
}

// A course index of 50 gives -8.75. An index of 100 gives -17.5, clamped to -16.
double IndexKursValue(double courseIndex) { return std::clamp(courseIndex * -0.175, -16.0, 16.0); }

// All four conditions must hold for 0.0. Any other combination, such as a pulse of 1, gives 1.0.
double BlenkAgValue(int32_t indicatorOn, int32_t pulse, int32_t testSwitch, int32_t gyroFailed) {
  const bool valid = indicatorOn == 1 && pulse == 0 && testSwitch == 1 && gyroFailed == 0;
  return valid ? 0.0 : 1.0;
}

// A deviation of 0 gives 56, and 17 gives 61. The clamp keeps the output within 0..100.
double NpGlissValue(double deviation) {
  return std::clamp(deviation * 5.0 / 17.0 + 56.0, 0.0, 100.0);
}

// A deviation of 0 gives 50, -60 gives 0 after the clamp, and 30 gives 80.
double NpKursValue(double deviation) { return std::clamp(deviation + 50.0, 0.0, 100.0); }

// 100 knots gives 185.2. 50 knots gives 92.6, which the floor raises to 125.
double IndicatedAirspeed(double knots) { return std::clamp(knots * 1.852, 125.0, 1000.0); }

// 125 gives 0, 185.2 gives 24.08, and 1000 gives 350.
double AirspeedNeedleValue(double kmh) { return kmh * 0.4 - 50.0; }

// Selector 1 gives 3 and selector 2 gives 6. Every other value, negative ones included, gives 0.
double StabModeValue(int32_t selector) {
  switch (selector) {
    case 1:
      return 3.0;
    case 2:
      return 6.0;
    default:
      return 0.0;
  }
}

// Position 1 gives 5, 2 gives 10, and any other gives 0.
double StabManualValue(int32_t position) {
  switch (position) {
    case 1:
      return 5.0;
    case 2:
      return 10.0;
    default:
      return 0.0;
  }
}

// The load factor is clamped to -1..3 before scaling: 1 gives 90, -1 gives 180, 3 gives 0, and 5
// also gives 0.
double LoadFactorNeedleValue(double g) { return 135.0 - 45.0 * std::clamp(g, -1.0, 3.0); }

// Selectors at 1 and 1 give 1, at 1 and 2 give -1, and at 3 and 3 give -1 because 3 is outside
// 0..2.
double LandingLightsPosition(int32_t wing, int32_t fuselage) {
  if (wing == fuselage && wing >= 0 && wing <= 2) return Num(wing);
  return -1.0;
}

double HeadingsAgree(double gyro1, double gyro2, double mag1, double mag2) {
  // The difference the short way round, in -180..180 whatever the headings' turns.
  auto within = [gyro1](double other) {
    // With gyro 1 at 10 and another heading at 370.4, the difference 360.4 becomes 0.4.
    return std::fabs(std::remainder(other - gyro1, 360.0)) <= 0.5;
  };
  return within(gyro2) && within(mag1) && within(mag2) ? 1.0 : 0.0;
}

// Token 3000 gives x of about 1.007, so band 1, and 16384 gives 5.5, so band 3. A negative or NaN
// x passes none of the ranges and also gives 3.
double Token318Band(double token318) {
  const double x = token318 * 5.5 / 16384.0;
  if (x >= 0.0 && x < 0.5) return 0.0;
  if (x >= 0.5 && x < 2.0) return 1.0;
  if (x >= 2.0 && x < 4.0) return 2.0;
  return 3.0;
}

// The busy marker is checked first. After that, reading starts as previous, so any value
// CheckedTrunc leaves unwritten returns the previous reading. A slot value of 1.0 gives 1.
int32_t PowerReading(double slotValue, int32_t previous) {
  if (slotValue == frame::kExchangerBusy) return previous;
  int32_t reading = previous;
  frame::CheckedTrunc(slotValue, reading);
  return reading;
}

}  // namespace navcomplex
