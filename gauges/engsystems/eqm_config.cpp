#include "eqm_config.h"

#include "electrical.h"
#include "engines/engine_control.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/state_key.h"
#include "fuel/fuel_panel.h"
#include "hydraulics/hydraulics.h"
#include "paths.h"
#include "sim_inputs.h"

namespace engsystems {

double tank_1_min = 5.0;
VK_PROBE(tank_1_min);
double tank_3_min = 5.0;
VK_PROBE(tank_3_min);
double engine_station_nominal_N2 = 65.0;
VK_PROBE(engine_station_nominal_N2);
double rns_flow = 30.0;
VK_PROBE(rns_flow);
double ens_flow = 35.0;
VK_PROBE(ens_flow);
double ens_startup_time = 1.0;
VK_PROBE(ens_startup_time);
double ens_shutdown_time = 0.5;
VK_PROBE(ens_shutdown_time);
double join_flow_koeff = 0.7;
VK_PROBE(join_flow_koeff);
double rp_koeff = 1.2;
VK_PROBE(rp_koeff);
double autorotating_rns_min_flow = 0.02;
VK_PROBE(autorotating_rns_min_flow);
double autorotating_rns_v_koeff = 0.01;
VK_PROBE(autorotating_rns_v_koeff);
double sau_pitch_drain_koeff = 1.0;
VK_PROBE(sau_pitch_drain_koeff);
double sau_bank_drain_koeff = 1.0;
VK_PROBE(sau_bank_drain_koeff);
double nose_gear_tm_drain_koeff = 1.0;
VK_PROBE(nose_gear_tm_drain_koeff);
int32_t shut_on_load = 1;
VK_PROBE(shut_on_load);
int32_t apu_inlets = 0;
VK_PROBE(apu_inlets);
int32_t engine_supplementary_air_doors = 0;
VK_PROBE(engine_supplementary_air_doors);
int32_t ground_air_cond_available = 0;
VK_PROBE(ground_air_cond_available);
int32_t ite_1t_1_pcode = 0;
VK_PROBE(ite_1t_1_pcode);
int32_t ecb_panel_1_pcode = 0;
VK_PROBE(ecb_panel_1_pcode);
int32_t eq_toppanel = 0;
VK_PROBE(eq_toppanel);
int32_t use_fsuipc_se = 0;
VK_PROBE(use_fsuipc_se);
int32_t variant_of_start = 0;
VK_PROBE(variant_of_start);

namespace {

using frame::KeyRange;

// What the flags of the file may hold: off 0, on 1.
constexpr KeyRange kFlag = frame::kSwitch;
// A panel window ident: any 32-bit word, written signed or unsigned.
constexpr KeyRange kIdent = KeyRange::Positions(-2147483648.0, 4294967295.0);

// One key of the file: where it goes and what it may hold. A number goes into `number` (divided
// by `divisor`); a whole number into `whole`. `range` is in the file's own units (the whole
// numbers before the division): a value outside it, or a text that is no whole number, takes the
// default.
struct EqmKey {
  const char* section;
  const char* key;
  int32_t defaultValue;
  int32_t divisor;
  KeyRange range;
  double* number;
  int32_t* whole;
};

// In the order the file is read. Pressures in kgf/cm2 up to the model's ceiling of 240; volumes
// and tank minimums in litres; flows in kgf/cm2 a second; times in tenths of a second; a
// coefficient the model divides by starts above 0.
const EqmKey kEqmKeys[] = {
    {"hydraulics", "init_1_P", 0, 1, KeyRange::Positions(0, 240), &mfHS1P, nullptr},
    {"hydraulics", "init_2_P", 0, 1, KeyRange::Positions(0, 240), &mfHS2P, nullptr},
    {"hydraulics", "init_3_P", 0, 1, KeyRange::Positions(0, 240), &mfHS3P, nullptr},
    {"hydraulics", "init_1_V", 24, 1, KeyRange::Positions(0, 1000), &mfHS1V, nullptr},
    {"hydraulics", "init_2_V", 24, 1, KeyRange::Positions(0, 1000), &mfHS2V, nullptr},
    {"hydraulics", "init_3_V", 24, 1, KeyRange::Positions(0, 1000), &mfHS3V, nullptr},
    {"hydraulics", "tank_1_min", 5, 1, KeyRange::Positions(0, 1000), &tank_1_min, nullptr},
    {"hydraulics", "tank_3_min", 5, 1, KeyRange::Positions(0, 1000), &tank_3_min, nullptr},
    // Percent N2; the pump's flow divides by it.
    {"hydraulics", "engine_station_nominal_N2", 65, 1, KeyRange::Positions(1, 110),
     &engine_station_nominal_N2, nullptr},
    {"hydraulics", "rns_flow", 30, 1, KeyRange::Positions(0, 1000), &rns_flow, nullptr},
    {"hydraulics", "ens_flow", 35, 1, KeyRange::Positions(0, 1000), &ens_flow, nullptr},
    // 0.1 s to one hour; the ramp divides by them.
    {"hydraulics", "ens_startup_time", 10, 10, KeyRange::Positions(1, 36000), &ens_startup_time,
     nullptr},
    {"hydraulics", "ens_shutdown_time", 5, 10, KeyRange::Positions(1, 36000), &ens_shutdown_time,
     nullptr},
    // The transfer's time constant, 0.1 to 1000 s; the transfer divides by it.
    {"hydraulics", "join_flow_koeff", 7, 10, KeyRange::Positions(1, 10000), &join_flow_koeff,
     nullptr},
    {"hydraulics", "rp_koeff", 12, 10, KeyRange::Positions(0, 1000), &rp_koeff, nullptr},
    {"hydraulics", "autorotating_rns_min_flow", 20, 1000, KeyRange::Positions(0, 100000),
     &autorotating_rns_min_flow, nullptr},
    {"hydraulics", "autorotating_rns_v_koeff", 10, 1000, KeyRange::Positions(0, 100000),
     &autorotating_rns_v_koeff, nullptr},
    {"hydraulics", "sau_pitch_drain_koeff", 1000, 1000, KeyRange::Positions(0, 100000),
     &sau_pitch_drain_koeff, nullptr},
    {"hydraulics", "sau_bank_drain_koeff", 1000, 1000, KeyRange::Positions(0, 100000),
     &sau_bank_drain_koeff, nullptr},
    {"hydraulics", "nose_gear_tm_drain_koeff", 1000, 1000, KeyRange::Positions(0, 100000),
     &nose_gear_tm_drain_koeff, nullptr},
    {"engines", "egt_to_ambient_temp_correlation_koeff", 1000, 1000, KeyRange::Positions(0, 10000),
     &EgtTemperatureFactor, nullptr},
    {"engines", "shut_on_load", 1, 1, kFlag, nullptr, &shut_on_load},
    {"animation", "apu_inlets", 0, 1, kFlag, nullptr, &apu_inlets},
    {"animation", "engine_supplementary_air_doors", 0, 1, kFlag, nullptr,
     &engine_supplementary_air_doors},
    {"engines", "ground_air_cond_available", 0, 1, kFlag, nullptr, &ground_air_cond_available},
    {"panel", "ite_1t_1_pcode", 0, 1, kIdent, nullptr, &ite_1t_1_pcode},
    {"panel", "ecb_panel_1_pcode", 0, 1, kIdent, nullptr, &ecb_panel_1_pcode},
    {"panel", "eq_toppanel", 0, 1, kIdent, nullptr, &eq_toppanel},
    {"core", "use_fsuipc_se", 0, 1, kFlag, nullptr, &use_fsuipc_se},
    // 1 asks for the start variant; 0 for none.
    {"core", "variant_of_start", 0, 1, kFlag, nullptr, &variant_of_start},
};

double Number(const char* section, const char* key, const KeyRange& range, int32_t defaultValue) {
  return frame::ReadConfigKey(section, key, range, defaultValue, EqmConfigPath);
}

constexpr double kStartVariantPressure = 210.0;
constexpr double kStartVariantVolume = 24.0;
constexpr double kStartVariantBrakePressure = 230.0;

}  // namespace

int32_t EqmWord(double number) {
  // Within the ident range a number is a whole 32-bit word, signed or unsigned; the same word
  // either way.
  if (number < 0.0) return static_cast<int32_t>(number);
  return static_cast<int32_t>(static_cast<uint32_t>(number));
}

void ResetEqmParameters() {
  tank_1_min = tank_3_min = 5.0;
  engine_station_nominal_N2 = 65.0;
  rns_flow = 30.0;
  ens_flow = 35.0;
  ens_startup_time = 1.0;
  ens_shutdown_time = 0.5;
  join_flow_koeff = 0.7;
}

void ReadEqmConfig() {
  for (const EqmKey& k : kEqmKeys) {
    const double value = Number(k.section, k.key, k.range, k.defaultValue);
    if (k.number != nullptr) *k.number = value / k.divisor;
    if (k.whole != nullptr) *k.whole = EqmWord(value);
  }
  if (shut_on_load != 0) {
    frame::host::trigger_key_event(kKeyEngine1FuelCutoff, 0);
    frame::host::trigger_key_event(kKeyEngine2FuelCutoff, 0);
    frame::host::trigger_key_event(kKeyEngine3FuelCutoff, 0);
  }
}

int32_t ReadGearWarnMode() {
  // 0 disables the warning mode; 1 and 2 both ask for mode 2.
  const double mode = Number("avionics", "gear_warn_mode", KeyRange::Positions(0, 2), 2);
  return mode != 0.0 ? 2 : 0;
}

void ApplyStartVariant() {
  for (int battery = 4; battery <= 7; ++battery) ElecSetSwitch(battery, 0);
  for (int i : {17, 18, 19, 8, 9}) ElecSwitchPos[i] = 0;
  for (int32_t& engine : EngineControlSwitch) engine = 0;
  for (int32_t* fuel :
       {&FUELbROD1, &FUELbROD2, &FUELbROD3, &FUELbPkran_0_, &FUELbPkran_1_, &FUELbPkran_2_,
        &FUELbPump325_0_, &FUELbPump325_1_, &FUELbPump325_2_, &FUELbPump325_3_, &FUELbFuelPumps2TL,
        &FUELbFuelPumps2TR, &FUELbFuelPumps3TL, &FUELbFuelPumps3TR, &FUELbFuelAutomatSwitch,
        &FUELbFuelAutomatModeSwitch, &FUELbUS3T_5T_Switch, &FUELbFuelmeter,
        &FUELbFuelLevelAutomatSwitch}) {
    *fuel = 1;
  }
  mfHS1P = mfHS2P = mfHS3P = kStartVariantPressure;
  mfHS1V = mfHS2V = mfHS3V = kStartVariantVolume;
  efBrakeEmP = kStartVariantBrakePressure;
  for (int32_t* s : {&ebRA56_Switch_Pitch1, &ebRA56_Switch_Pitch2, &ebRA56_Switch_Pitch3,
                     &ebRA56_Switch_Bank1, &ebRA56_Switch_Bank2, &ebRA56_Switch_Bank3,
                     &ebRA56_Switch_Yaw1, &ebRA56_Switch_Yaw2, &ebRA56_Switch_Yaw3}) {
    *s = 1;
  }
}

}  // namespace engsystems
