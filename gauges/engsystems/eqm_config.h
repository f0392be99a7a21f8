// "eqm.cfg", the engineering module's own configuration, read once at initialisation with the
// profile functions, and the start variant it may ask for: a ready aircraft with systems on.
//
// Every key is a whole number; a scale of /10 or /1000 divides it into a double. Each key declares
// the whole numbers the systems can use (eqm_config.cpp): a missing file, section or key, a text
// that is no whole number ("abc", "inf", "0x10", "2.5") and a number outside the key's range
// (a negative quantity, a pressure beyond the model's ceiling, an oversized
// "99999999999999999999") all give the key's default.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

// ---- read from other systems: EqmConfigPath (paths.h) -----------------------------------------

// ---- owned: the file's values, which the systems named read ----------------------------------
// [hydraulics], for the hydraulic model (after scaling).
extern double tank_1_min;                 // minimum volume of systems 1 and 2
extern double tank_3_min;                 // minimum volume of system 3
extern double engine_station_nominal_N2;  // %: an engine pump's nominal flow from here
extern double rns_flow;                   // engine pump flow
extern double ens_flow;                   // electric pump flow
// Electric pump spin-up and run-down: the file's seconds, multiplied by 18 at the end of core
// initialisation (18 and 9 by default).
extern double ens_startup_time;
extern double ens_shutdown_time;
extern double join_flow_koeff;  // transfer valve
extern double rp_koeff;         // actuator consumption
extern double autorotating_rns_min_flow;
extern double autorotating_rns_v_koeff;
extern double sau_pitch_drain_koeff, sau_bank_drain_koeff, nose_gear_tm_drain_koeff;
// [engines], [animation], [panel], [core]: flags 0 or 1, and panel window idents.
extern int32_t shut_on_load;  // 1: the three engines' fuel is cut off at initialisation
extern int32_t apu_inlets, engine_supplementary_air_doors;  // read; no effect
extern int32_t ground_air_cond_available;                   // ground air for engine start
extern int32_t ite_1t_1_pcode;  // panel window the instrument gauges toggle (0: none)
extern int32_t ecb_panel_1_pcode, eq_toppanel, use_fsuipc_se;  // read; no effect
extern int32_t variant_of_start;  // 1: the start variant at initialisation

// ---- written for other systems ----------------------------------------------------------------
// "init_n_P" and "init_n_V" into the hydraulic model's pressures and volumes (mfHSnP, mfHSnV),
// "egt_to_ambient_temp_correlation_koeff" into EgtTemperatureFactor (sim_inputs.h); the start
// variant sets the electrical, engine-control, fuel-panel and hydraulic switches it names.

inline constexpr uint32_t kKeyEngine1FuelCutoff = 0x101C3;
inline constexpr uint32_t kKeyEngine2FuelCutoff = 0x101C8;
inline constexpr uint32_t kKeyEngine3FuelCutoff = 0x101CD;

// A whole number of the 32-bit ident range (-2^31 .. 2^32 - 1) as the word it names: 4294967293
// and -3 are the same word.
int32_t EqmWord(double number);

// The hydraulic parameters at their defaults (core initialisation, before the file is read).
void ResetEqmParameters();
// Reads every key in the file's order; sends the cut-off keys when "shut_on_load" asks for them.
void ReadEqmConfig();
// "gear_warn_mode" (0..2, default 2) as the gear control takes it: 1 counts as 2.
int32_t ReadGearWarnMode();
// A ready aircraft: batteries, transformer-rectifiers and generators on, engine control on, the
// fuel panel's pumps and valves on, the hydraulic systems pressurised.
void ApplyStartVariant();

}  // namespace engsystems
