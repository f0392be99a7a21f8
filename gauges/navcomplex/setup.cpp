/*
 * Derives the simulator folder from the executable path and builds file paths below it in fixed
 * 260-byte buffers. It also reads and writes the simulator's aircraft object through pointers read
 * at fixed offsets. ModuleSetup fills FsRootDir, so ConfigPath and MakeFreeFileName give paths
 * relative to an empty folder until it has run. HostStateRefresh sets HostStructPtr, and the
 * record functions return null or do nothing while it is null.
 */
#include "setup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "flight/absu_pitch.h"
#include "flight/absu_roll.h"
#include "flight/boosters.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "module.h"
#include "platform/paths.h"
#include "throttle.h"

namespace navcomplex {

char FsRootDir[kPathSize];
VK_PROBE(FsRootDir);
platform::WindowHandle FsMainWindow = nullptr;
void* HostStructPtr = nullptr;
// One shared buffer: each ConfigPath call overwrites the result of the previous one.
char ConfigPathBuffer[kPathSize];

namespace {

constexpr double kDegreesPerRadian = 57.297469361769856;  // 180 / 3.1415, as the simulator uses

// memcpy reads a pointer stored at any byte offset without requiring it to be aligned.
void* ReadPointer(const void* base, std::size_t offset) {
  void* p = nullptr;
  std::memcpy(&p, static_cast<const char*>(base) + offset, sizeof p);
  return p;
}

}  // namespace

// The copy is capped at 259 bytes, so the buffer always keeps a terminator.
void FolderOfExecutable(const char* executable, char (&folder)[kPathSize]) {
  // The executable's full path (at most 260 characters), then every byte from the end down to
  // the last backslash, that one included, is cleared.
  std::memset(folder, 0, kPathSize);
  std::memcpy(folder, executable, strnlen(executable, kPathSize - 1));
  // Walks from index 259 down, clearing each byte until a backslash has been cleared.
  // "C:\Sim\fs9.exe" becomes "C:\Sim"; a path without a backslash leaves the buffer empty.
  for (std::size_t i = kPathSize; i-- > 0;) {
    const char c = folder[i];
    folder[i] = '\0';
    if (c == '\\') break;
  }
}

void HostStateRefresh() { HostStructPtr = frame::host::HostGetAircraftData(); }

void ModuleSetup() {
  HostStateRefresh();
  FsMainWindow = platform::FindWindowByClass("FS98MAIN");
  FrameCounter = 0;

  FolderOfExecutable(platform::HostExecutablePath().c_str(), FsRootDir);

  ThrottleKeyHandlerInstall();

  // kNotSet makes HostStructSetAngle ignore the angle until an actual one is stored.
  NoseWheelSteerAngle = kNotSet;
  AbsuReplayCmd1 = kNotSet;
  AbsuReplayCmd2 = kNotSet;
}

const char* ConfigPath(const char* relative) {
  std::memset(ConfigPathBuffer, 0, sizeof ConfigPathBuffer);
  std::string path = std::string(FsRootDir) + (relative != nullptr ? relative : "");
  // Cut to 259 characters so the terminator written by the memset survives.
  path.resize(std::min(path.size(), kPathSize - 1));
  std::memcpy(ConfigPathBuffer, path.data(), path.size());
  return ConfigPathBuffer;
}

bool MakeFreeFileName(char* buffer, const char* extension) {
  const std::string base(buffer, strnlen(buffer, kPathSize));
  const std::string ext = extension != nullptr ? extension : "";
  // For base "C:\x\log" and ".txt" it tries log.txt, then log_1.txt up to log_99.txt. Each
  // candidate is cut to 259 characters before it is tested.
  for (int n = 0; n < 100; ++n) {
    std::string candidate = n == 0 ? base + ext : base + "_" + std::to_string(n) + ext;
    candidate.resize(std::min(candidate.size(), kPathSize - 1));
    if (!platform::PathExists(candidate)) {
      std::memset(buffer, 0, kPathSize);
      std::memcpy(buffer, candidate.data(), candidate.size());
      return true;
    }
  }
  buffer[0] = '\0';
  return false;
}

// Follows the aircraft object to its first pointer, then reads the record count and the array
// pointer from that block. A null at any step, or an index at or past the count, gives null.
void* HostStructRecord(uint32_t index) {
  if (HostStructPtr == nullptr) return nullptr;
  void* block = ReadPointer(HostStructPtr, 0);
  if (block == nullptr) return nullptr;
  uint32_t count = 0;
  std::memcpy(&count, static_cast<const char*>(block) + sdk::kAircraftRecordCountOffset,
              sizeof count);
  if (index >= count) return nullptr;
  void* records = ReadPointer(block, sdk::kAircraftRecordArrayOffset);
  if (records == nullptr) return nullptr;
  return static_cast<char*>(records) + static_cast<std::size_t>(index) * sdk::kAircraftRecordSize;
}

void HostStructSetAngle(double degrees) {
  // Also skipped for NaN and infinities, so no non-finite angle is written.
  if (degrees == kNotSet || !std::isfinite(degrees) || HostStructPtr == nullptr) return;
  void* steering = ReadPointer(HostStructPtr, sdk::kAircraftSteeringRecordOffset);
  if (steering == nullptr) return;
  // 90 degrees becomes about 1.5708 radians.
  const double radians = degrees / kDegreesPerRadian;
  std::memcpy(static_cast<char*>(steering) + sdk::kSteeringAngleOffset, &radians, sizeof radians);
}

}  // namespace navcomplex
