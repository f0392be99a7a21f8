// The top-panel systems: the cabin-pressure setter and its exchanger output, the gear-ventilation
// and door-heating breakers and their exchanger bits, the elapsed-time counter, the SSOS warning
// unit's power, the transponder control unit's reply lamp, the brake temperature with the crew
// messages that follow a landing, the potable water, and the lamps of the water gauge, drain
// heating, tail signal and light strip.
//
// Reads from other systems: the snapshot (aux_inputs.h); exchanger slots 29 (radio altimeter 1
// switch), 64 (siren sound switch), 103 (lighting mode 0..3), 109 (DC power), 112 to 115 (AC
// buses), each held on a refused read; "GearVentilationSw" (uint32, navigation complex; 0 or 1
// sets the gear-ventilation breaker when it changes); AuxPayloadKg and AuxWaterUsePerTick
// (aux_config.h).
// Owns:
//   SO72Mode              transponder mode switch 0..6
//   SO72Powered           transponder powered: P and slot 115
//   SO72ReplyLamp         reply lamp, lit 3 ticks after every 3 s in modes 2 to 4
//   MessageCount          entries in the message queue, 0..3
//   MessageQueue[3]       message ids 0..3, oldest first
//   BrakeTemperature      deg C above the outside air, shown by the gauge "test"
//   WaterQuantity         potable water, 1000 = full tank
//   ReplyTimer            the reply lamp's interval timer
//   TopPower              P: slot 109 non-zero
//   LightingMode          slot 103 (0..3)
//   zad_ARD               cabin-pressure setting, mm Hg (float); 520..800 once moved by the setter
//   zad_flag              1 once the setting has been taken from the ambient pressure
//   SsosPowered           SSOS unit powered           SsosSirenAllowed  and the siren switch on
//   Window11240Flag       window 11240 toggled with the engine-panel window
//   ItvDigit[4]           counter digits: minutes units, minutes tens, hours units, hours tens
//   ItvArmed, ItvMinute   a clock minute (token 4) has been remembered, and which
//   ITV, wing_lights, door_heat, gear_vent, ARD_heat, water_level, water_pump_0, water_pump_1,
//   ThvostSignal          breakers (0/1)
//   AzsBitPole            saved and restored only
//   sliv_heat             drain heating switch 0..2 (1 at load)
//   WaterLampEmpty, WaterLampQuarter, WaterLampHalf, WaterLampFull, DrainLamp, TailLamp,
//   LightStripLamp        lamps (0/1)
//   WaterCheckHeld, DrainCheckHeld, TailCheckHeld   check buttons held
//   GearVentLastSeen      the last value of "GearVentilationSw" taken (2 at load and while the
//                         name is not published)
//   AirborneTicks, AirborneLatch   consecutive ticks in the air; set at 90, until unload
//   ReverserMessageQueued, MessagesWindowOpened   set once, until unload
//   ReplyCountdown        ticks the reply lamp stays lit
//   HeatAccumulator       brake heat of this tick's braking, deg C
//   FirstHeat             the first braking since airborne has added its heat
//   PrevBrakes, PrevOnGround   the previous tick's brakes and on-ground flags
//   TouchdownHeading      heading at touchdown, degrees
//   LandingPhase          0 idle, 1 touched down, 2 turned off the runway
//   VentilationCooled     the wheels were ventilated at the turn-off
// Publishes: exchanger slot 10 (pressure setting, mm Hg) and slot 102 (2 gear ventilation + 1
// door heating); "GearVentilationSw" written by the breaker gauge; panel window 11241 opened once.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "interval_timer.h"

namespace VK_MODULE_LOCAL auxgauge {

inline constexpr int kMessageQueueSize = 3;
inline constexpr int kAirborneLatchTicks = 90;
inline constexpr uint32_t kMessagesWindow = 11241;
inline constexpr float kSetterMin = 520.0f;
inline constexpr float kSetterMax = 800.0f;

extern int32_t SO72Mode;
extern int32_t SO72Powered;
extern int32_t SO72ReplyLamp;
extern int32_t MessageCount;
extern int32_t MessageQueue[kMessageQueueSize];
extern double BrakeTemperature;
extern double WaterQuantity;
extern AuxIntervalTimer ReplyTimer;
extern int32_t TopPower;
extern double LightingMode;
extern float zad_ARD;
extern int32_t zad_flag;
extern int32_t SsosPowered;
extern int32_t Window11240Flag;
extern int32_t SsosSirenAllowed;
extern int32_t ItvDigit[4];
extern int32_t ItvArmed;
extern float ItvMinute;
extern int32_t ITV, wing_lights, door_heat, gear_vent, ARD_heat, water_level, water_pump_0,
    water_pump_1;
extern int32_t AzsBitPole;
extern int32_t sliv_heat;
extern int32_t ThvostSignal;
extern int32_t WaterLampEmpty, WaterLampQuarter, WaterLampHalf, WaterLampFull;
extern int32_t WaterCheckHeld;
extern int32_t DrainCheckHeld;
extern int32_t DrainLamp;
extern int32_t TailCheckHeld;
extern int32_t TailLamp;
extern int32_t LightStripLamp;
extern uint32_t GearVentLastSeen;
extern int32_t AirborneTicks;
extern int32_t AirborneLatch;
extern int32_t ReverserMessageQueued;
extern int32_t MessagesWindowOpened;
extern int32_t ReplyCountdown;
extern double HeatAccumulator;
extern int32_t FirstHeat;
extern int32_t PrevBrakes;
extern int32_t PrevOnGround;
extern double TouchdownHeading;
extern int32_t LandingPhase;
extern int32_t VentilationCooled;

void AuxTopPanelInit();
void AuxTopPanelUpdate();
void AuxTopPanelSave(frame::ISaveLoadS* service);
void AuxTopPanelLoad(frame::ISaveLoadS* service);

// Queues a message; a full queue drops it.
void QueueMessage(int32_t id);
// The Messages click: the count falls by one; the last one's click toggles the messages window.
// Nothing happens with the queue empty.
void MessagesClick();
// The gear-ventilation breaker's gauge toggled it: written into "GearVentilationSw" when bound.
void GearVentBreakerChanged();

// ---- plain functions ---------------------------------------------------------------------------

// The counter's carries, in their order.
void ItvCarry(int32_t (&digit)[4]);
// The cabin-pressure setting from the static pressure (token 342, 16ths of a mbar): mm Hg,
// truncated; false when the pressure is no number.
bool SettingFromStaticPressure(double staticPressure, float& setting);
// The heading change from touchdown, wrapped into -180..180 degrees.
double HeadingChange(double headingDeg, double touchdownDeg);
// The mass term of the brake heating: (payload + fuel + 55100) / 1000 - 70, at least 0.
double BrakeMassTerm(int32_t payloadKg, double fuelKg);
// The message a brake temperature earns at shut-down: -1 for none, else 0, 1 or 2.
int32_t BrakeMessage(double temperature);
// Water lamps (empty, quarter, half, full) for the quantity with the gauge breaker on.
void WaterLamps(double quantity, bool breaker, bool check, int32_t (&lamps)[4]);

}  // namespace auxgauge
