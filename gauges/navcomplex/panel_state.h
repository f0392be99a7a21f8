// The module's panel state kept with the simulator's saved flights: its save and load listeners,
// their registration with the save/load service, the load of the current flight's state at
// start-up and the save of every module's state when the simulator saves a flight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "saved_keys.h"

namespace VK_MODULE_LOCAL navcomplex {

extern int32_t PanelStateListenersRegistered;  // set at the fifth tick
extern int32_t PanelStateLoadDone;             // set at the seventh tick, whatever the load did

// The state file beside a flight: its path with ".qv730msave" appended. Empty when the name
// would not fit in 259 characters (a cut name could be the flight file itself).
std::string StateFileName(const char* flightPath);
// True when the flight is the simulator's default flight, whose state is never restored.
bool IsUiGeneratedFlight(const std::string& fileName);

// The 262 keys of the panel state, one table for the save and the load.
inline constexpr std::size_t kPanelStateKeyCount = 262;
std::span<const SavedKey> PanelStateKeys();

// The restored pressure setting (mm Hg) that the load sends to the simulator as its altimeter
// setting, in sixteenths of a hectopascal; nothing outside 712..812 (exclusive) is sent.
inline constexpr double kBaroSendLowMmHg = 712.0;
inline constexpr double kBaroSendHighMmHg = 812.0;
bool BaroSettingToSend(double mmHg, int32_t* sixteenthsHpa);

void PanelStateInitFlags();
// Each tick the driver runs, held or not: registers the listeners after the fourth tick and
// loads the current flight's state at the seventh.
void PanelStateSchedule();
void PanelStateLoadAtStart();
// The data record of the simulator's flight-saved event: the saved flight's path at byte 4.
void PanelStateSaveToFile(const void* eventData);

// The listeners, registered as frame::Shielded<PanelStateSave> and <PanelStateLoad>.
int32_t PanelStateSave(frame::ISaveLoadS* service);
int32_t PanelStateLoad(frame::ISaveLoadS* service);

}  // namespace navcomplex
