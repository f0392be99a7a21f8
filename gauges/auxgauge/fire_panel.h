// The fire-protection control panel PPS: a work switch, a guarded siren switch, the siren,
// lamp-test and push buttons, the compartment and sensor-group selectors, eight lit push buttons
// (two latching, three queue, three engine buttons) and twenty-one plain lamps. No fire or
// extinguishing model lies behind it: the buttons latch lamps, and the siren sounds while its
// button is held.
//
// Reads from other systems: exchanger slots 109 (DC power; held on a refused read), 64 (siren
// sound switch of the navigation complex; held), 104 (siren inhibit) and 105 to 107 (fuel
// shut-off valve switches of engines 1 to 3), the last four read plainly so that a refused read
// (-1.0) counts as set; token 604 (the blink timer).
// Owns (flags 0/1):
//   PpsLamp[n]        lamp n + 1 (lamps 1 to 29)
//   PpsButton[n]      pressed state of the lit buttons: latching 1, 2, queue 1 to 3, engine 1 to 3
//   work_switch       W                          sirena_switch     S (1 at load)
//   PpsSirenButton    T held                     PpsPushButton     Q held
//   PpsLampTest       L held                     PpsButtonClicked  a button click played (L, T, Q)
//   otsek             compartment selector 0..4  sensor_gr         sensor-group selector 0..7
//   PpsSirenActive    siren condition            PpsBlinkRequest   set while T is held
//   PpsBlinkPhase     0 idle, 1 first, 2 second quarter second
//   PpsPower          P: slot 109 non-zero       PpsLatch[2]       latched by latching buttons 1, 2
//   ochered[3]        queues 1 to 3 released     dvig[3]           engine buttons 1 to 3 latched
//   PpsGuard          the siren switch's guard, 1 (closed) at load
//   PpsBlinkTimer     the blink's interval timer
// Publishes nothing.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "interval_timer.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL auxgauge {

inline constexpr int kPpsLampCount = 29;
inline constexpr int kPpsPlainLamps = 21;
inline constexpr int kPpsLitButtons = 8;

extern int32_t PpsLamp[kPpsLampCount];
extern int32_t PpsButton[kPpsLitButtons];
extern int32_t work_switch;
extern int32_t sirena_switch;
extern int32_t PpsSirenButton;
extern int32_t PpsPushButton;
extern int32_t PpsLampTest;
extern int32_t PpsButtonClicked;
extern int32_t otsek;
extern int32_t sensor_gr;
extern int32_t PpsSirenActive;
extern int32_t PpsBlinkRequest;
extern uint32_t PpsBlinkPhase;
extern int32_t PpsPower;
extern int32_t PpsLatch[2];
extern int32_t ochered[3];
extern int32_t dvig[3];
extern int32_t PpsGuard;
extern AuxIntervalTimer PpsBlinkTimer;

void AuxFirePanelInit();
void AuxFirePanelUpdate();
void AuxFirePanelSave(frame::ISaveLoadS* service);
void AuxFirePanelLoad(frame::ISaveLoadS* service);

sdk::GaugeHeader* PpsGauge();
// The gauge callback every gauge of the module shares: it does nothing.
void AuxGaugeCallback(sdk::GaugeHeader* gauge, int32_t serviceId, uintptr_t extra);

// ---- plain functions ---------------------------------------------------------------------------

// The inputs of one tick's lamps.
struct PpsLampInputs {
  bool w = false, s = false, t = false, q = false, l = false;
  uint32_t blinkPhase = 0;
  bool latch[2] = {};
  bool queue[3] = {};
  bool engine[3] = {};
  double fuelValve[3] = {};  // slots 105 to 107 as read
};
// Lamps 1 to 29 (index 0 to 28) with power on.
void PpsLamps(const PpsLampInputs& in, int32_t (&lamps)[kPpsLampCount]);

}  // namespace auxgauge
