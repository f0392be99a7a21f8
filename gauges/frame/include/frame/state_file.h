// The state file of the save/load service: 40-byte records back to back, no header. Each
// record is a name of at most 30 characters, zero bytes to byte 32 (so bytes 30 and 31 are
// always 0), then the value as a little-endian IEEE-754 double.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace frame {

inline constexpr std::size_t kStateRecordSize = 40;
inline constexpr std::size_t kStateNameChars = 30;
inline constexpr std::size_t kStateValueOffset = 32;
// The largest state file a load reads: 26214 records, far more than every module of the cockpit
// saves together. A larger one is refused as if it were missing, so a damaged or foreign file
// neither stalls the simulator's start nor fills its memory.
inline constexpr std::size_t kStateFileMaxBytes = 1 << 20;
inline constexpr std::size_t kStateFileMaxRecords = kStateFileMaxBytes / kStateRecordSize;

using StateValues = std::map<std::string, double>;  // ordered by the names' bytes

// Writes one record per entry in name order, names cut to 30 characters, through the platform's
// whole-file writer (platform::SaveFileWhole): on any failure the old file stays as it was and the
// answer is false.
bool WriteStateFile(const std::string& path, const StateValues& values);

// Reads every complete record into `values` (a later record of a name replaces an earlier one;
// a final partial record is dropped). A value that is not finite is no value: its name is left
// out, so a reader keeps its own. False when the file does not open or is larger than
// kStateFileMaxBytes; at most kStateFileMaxRecords records are read.
bool ReadStateFile(const std::string& path, StateValues& values);

// Lays `values` over `into` as a load of the file WriteStateFile makes of them would give them:
// names cut to 30 characters (of two that agree in those, the greater full name's value stands),
// and a value that is not finite taking its name away.
void MergeAsWritten(const StateValues& values, StateValues& into);

}  // namespace frame
