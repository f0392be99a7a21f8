// The instrument power feed: once per tick, after every system model and before the gauge-side
// updates, it hands the models' results to the instruments and panels. It copies switch positions
// into the flags the heading system reads on the next tick and the situation indicators later in
// this tick, copies speeds and attitudes for the instruments, returns the attitude monitor's
// spring-loaded test switch, and forms the power and lamp flags of fifteen autopilot annunciator
// boards. It does not run while the driver holds the models, so its products keep their values.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Heading-system panel switches SORB_azs_tks_korr_bgmk_o, _k, SORB_azs_tks_arret_o, _k,
// SORB_azs_tks_obogrev, SORB_azs_tks_pnp_gmk_left, _right; DissGroundSpeed, SvsTrueAirspeed (km/h);
// AdiBank, AdiPitch, AdiRightBankSrc, AdiRightPitchSrc (degrees); BkkTestSwitch,
// BkkTestReturnTimer; BusPower (heading system); the autopilot's lamp flags AbsuGroundConfigLamp,
// AbsuBlinkPhase, AbsuLamp71b, AbsuRollOffLamp, AbsuPitchOffLamp, AbsuLamp73a,
// AbsuApproachWarnLamp, AbsuLocDevLamp, AbsuGlideDevLamp and AbsuPowered (all flags 0 or 1).

// ---- owned
// --------------------------------------------------------------------------------------- Switch
// copies, 0 or 1.
extern int32_t TksKorrBgmk1Power;  // magnetic correction unit breakers
extern int32_t TksKorrBgmk2Power;
extern int32_t TksArret1Power;  // bank stabilisation of the main and standby gyro
extern int32_t TksArret2Power;
extern int32_t TksHeatingPower;
extern int32_t PnpLeftGmkMode;  // situation indicators' heading source: 1 gyro, 0 corrected
extern int32_t PnpRightGmkMode;
// Instrument values.
extern double UsvpGroundSpeed;   // km/h, for "USVP"
extern double UsvpTrueAirspeed;  // km/h, for "USVP"
extern double AdiLeftBank;       // degrees, for "PKP_Left" (gyro channel 1)
extern double AdiLeftPitch;
extern double AdiRightBank;  // degrees, for "PKP_Right" (gyro channel 2)
extern double AdiRightPitch;
// Annunciator boards: the power flag (a copy of BusPower) and the lamp conditions, 0 or 1.
extern int32_t Tablo271Power, Tablo271Lamp1;
extern int32_t Tablo272Power, Tablo272Lamp1, Tablo272Lamp2;
extern int32_t Tablo273Power, Tablo273Lamp1, Tablo273Lamp2;
extern int32_t Tablo274Power, Tablo274Lamp1;
extern int32_t Tablo275Power, Tablo275Lamp1;
extern int32_t Tablonn71Power, Tablonn71Lamp1, Tablonn71Lamp2;
extern int32_t Tablonn72Power, Tablonn72Lamp1, Tablonn72Lamp2;
extern int32_t Tablonn73Power, Tablonn73Lamp1, Tablonn73Lamp2;
extern int32_t Tablonn74Power, Tablonn74Lamp1;
extern int32_t Tablonn75Power, Tablonn75Lamp1;
extern int32_t Tablonn271Power, Tablonn271Lamp1;
extern int32_t Tablonn272Power, Tablonn272Lamp1, Tablonn272Lamp2;
extern int32_t Tablonn273Power, Tablonn273Lamp1, Tablonn273Lamp2;
extern int32_t Tablonn274Power, Tablonn274Lamp1;
extern int32_t Tablonn275Power, Tablonn275Lamp1;

// ---- published
// ------------------------------------------------------------------------------------- Nothing
// outside the module.

// System group, after the recorder and before the route files.
void PanelPowerFeed();

// A product of flags: 1 when every one is set.
inline int32_t Both(int32_t a, int32_t b) { return a != 0 && b != 0 ? 1 : 0; }
inline int32_t All(int32_t a, int32_t b, int32_t c) { return Both(a, Both(b, c)); }
// The attitude monitor's test switch springs back: a running timer counts down, and the switch
// returns to the middle (1) on the tick it reaches 0. A timer at 0 or below leaves it alone.
void TestSwitchReturn(int8_t& position, int8_t& timer);

}  // namespace navcomplex
