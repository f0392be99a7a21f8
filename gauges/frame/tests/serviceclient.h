// What the serviceclient test module can be asked to do through its probes, for the tests that
// drive the save/load service through the stand-in.
//
// Setting the probe "Action" makes the module's next periodic call make that one call of the
// service's table, as any module may, and set "Action" back to kNone. Its listeners A and B, and
// the one that removes B, append their digit to the probe "CallLog" (a decimal number, the
// latest call last); LoadA and LoadB keep what GetValue gave them in "LoadedA" and
// "LoadedShared".
#pragma once

#include <cstdint>

namespace serviceclient {

enum Action : int32_t {
  kNone = 0,
  kAddSaveA,          // SaveA stores A_value 1.5 and shared 1.0
  kAddSaveB,          // SaveB stores B_value -2.0 and shared 2.0
  kAddSaveNull,       // a null listener
  kAddSaveRemovingB,  // removes SaveB from the save list when called
  kAddLoadA,          // LoadA reads A_value
  kAddLoadB,          // LoadB reads shared
  kRemoveSaveB,
  kRemoveLoadA,
  kRemoveLoadB,
  kSave,             // Save of the current flight's state file (its path with ".qv730msave")
  kSaveEmptyPath,    // Save("")
  kSaveNullPath,     // Save(null)
  kLoad,             // Load of the current flight's state file
  kLoadNullPath,     // Load(null)
  kSetValueOutside,  // SetValue("stray", 5.0) while no save runs
  kGetValueOutside,  // GetValue("A_value") while no load runs, into "OutsideValue"
};

// The digits of "CallLog".
inline constexpr int kLogSaveA = 1;
inline constexpr int kLogSaveB = 2;
inline constexpr int kLogSaveRemovingB = 3;
inline constexpr int kLogLoadA = 4;
inline constexpr int kLogLoadB = 5;

}  // namespace serviceclient
