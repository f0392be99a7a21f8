// The module's files and its configuration "tcas_gau.cfg": the simulator folder, the module's own
// folder "\gauges\WJ_ZDR_TCAS_CFG\" below it, and every key of the file with its default. Each
// value of section "sys" is read as a text of at most 15 characters, the keys of section "sound"
// whole; each is a decimal number. A missing file or key, a text that is no number and a number
// outside what its key may hold (a flag 0 or 1, a level 0..100, online_alt_ver 0..2, crash_r and
// crash_dh 0..100000, trafic_no_alt_k and encoder_impuls_dig any number a 32-bit integer holds,
// truncated) give the key's default.
//
// Reads from other systems: the host executable's path; the file (outside input).
// Owns:
//   FsRootDir                 the simulator folder, no trailing backslash
//   TcasConfigFile            the configuration's full path
//   FsMainWindow              the simulator's main window (its class "FS98MAIN")
//   tcas_iva_dop_ta           1: open the additional display's window when a TA comes up
//   trafic_no_alt             1: some AI traffic is taken as reporting no altitude
//   trafic_no_alt_k           the divisor that picks those aircraft (0 or less picks none)
//   encoder_impuls_dig        read and kept
//   crash_r, crash_dh         read and kept (doubles)
//   online_alt_ver            which altitude of multiplayer aircraft is used (0, 1, 2)
//   sound, key_sound          0 silences the voices, the breaker click
//   sound_lev, key_lev        volume levels 0..100 of the voices and of the click
//   TcasConfigReloadDue       1 while the keys of the first tick are due to be read
// Also sets the breakers' initial states (tcas_panel) from azs_var_1 .. azs_otv.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/module_local.h"
#include "platform/window.h"

namespace VK_MODULE_LOCAL tcasgauge {

inline constexpr std::size_t kPathSize = 260;
inline constexpr char kTcasFolder[] = "\\gauges\\WJ_ZDR_TCAS_CFG\\";
inline constexpr char kTcasConfigName[] = "tcas_gau.cfg";

extern char FsRootDir[kPathSize];
extern char TcasConfigFile[kPathSize];
extern platform::WindowHandle FsMainWindow;  // the simulator's window "FS98MAIN", or null
extern int32_t tcas_iva_dop_ta;
extern int32_t trafic_no_alt;
extern int32_t trafic_no_alt_k;
extern int32_t encoder_impuls_dig;
extern double crash_r;
extern double crash_dh;
extern int32_t online_alt_ver;
extern int32_t sound;
extern int32_t key_sound;
extern int32_t sound_lev;
extern int32_t key_lev;
extern int32_t TcasConfigReloadDue;

// The simulator folder from the host executable's path, the configuration's path below it, and
// the simulator's main window.
void TcasPathsInit();
// The keys read at initialisation: the four breakers, tcas_iva_dop_ta and section "sound".
void TcasConfigReadInit();
// The keys read on the first tick and again after the panel's reload: trafic_no_alt to
// online_alt_ver.
void TcasConfigReadTraffic();

}  // namespace tcasgauge
