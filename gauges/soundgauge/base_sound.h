// The common base of the spoken checklist and the crew call-outs: the configuration file's path,
// the wave folder and volume (the [sound] keys of "vk730_gau.cfg"), the stop and speaking events
// shared with the object's threads, a data exchanger of its own with retrying slot access, the
// reader of the variables that conditions test, and the call-out condition language.
//
// Read from other systems: exchanger slots 0..115 (conditions), token variables, aircraft
// variables; "Gauges\Vk730m_cfg\vk730_gau.cfg" [sound] CrewVolume (0..100), CrewWavsFolder.
// Owned: the object's fields below. Published: nothing of its own (writes through the retrying
// slot access are the derived objects').
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "frame/exchanger.h"
#include "frame/module_local.h"
#include "frame/save_load.h"
#include "platform/threads.h"

namespace VK_MODULE_LOCAL soundgauge {

inline constexpr std::size_t kPathSize = 260;  // MAX_PATH, with the terminator
inline constexpr int kSlotRetries = 11;
inline constexpr uint32_t kSlotRetrySleepMs = 20;
inline constexpr int kSourceSlot = 0;
inline constexpr int kSourceToken = 1;
inline constexpr int kSourceAircraft = 2;
inline constexpr int kDefaultCrewVolume = 100;
inline constexpr char kDefaultCrewWavsFolder[] = "Crew_01";

enum ConditionOperator : uint8_t {
  kOpEqual = 0,
  kOpGreater = 1,
  kOpLess = 2,
  kOpAtLeast = 3,
  kOpAtMost = 4
};

// One condition: source 0 slot, 1 token, 2 aircraft variable; a reference packs the second
// variable's source in the low 16 bits of the value and its index in the high 16 bits.
struct CheckCondition {
  int32_t source = 0;
  int32_t index = 0;
  uint8_t op = kOpEqual;
  int32_t value = 0;
  bool isReference = false;
};

inline constexpr int kMaxConditions = 7;
// Only the first 127 characters of a condition text count.
inline constexpr std::size_t kConditionTextLimit = 127;

// Parses a call-out's condition text into at most kMaxConditions records (later pieces are
// ignored); the count of conditions. `conditions` holds the records as loaded (zeros) on entry.
int ParseConditions(std::string_view text, CheckCondition* conditions);

// The comparison of a condition as signed 32-bit integers.
bool CompareCondition(uint8_t op, int32_t left, int32_t right);

// The simulator folder: the host executable's path cut before its last backslash; empty when the
// path has no backslash.
std::string SimulatorFolder();

// "%s\%s" into a path buffer; false (and the buffer empty) when it does not fit.
bool JoinPath(char (&out)[kPathSize], std::string_view first, std::string_view second);

class CBaseSoundClass {
 public:
  explicit CBaseSoundClass(const char* relativeIniPath);
  // Not virtual: the frame deletes each object through its own type.
  ~CBaseSoundClass();
  CBaseSoundClass(const CBaseSoundClass&) = delete;
  CBaseSoundClass& operator=(const CBaseSoundClass&) = delete;

  virtual void PlayItem(int item) = 0;
  virtual int SaveState(frame::ISaveLoadS*) { return 0; }
  virtual int LoadState(frame::ISaveLoadS*) { return 0; }
  virtual void Reserved() {}
  virtual void LoadItems() = 0;
  virtual void ReadConfig();
  virtual void SpeakerIndex(int* out, const char* wave) = 0;

  // Up to 11 tries, 20 ms apart (the sleeps end early when the object stops): true at the first
  // write taken.
  bool WriteSlotRetry(int slot, int value);
  // Up to 11 tries, 20 ms apart: the first reading other than -1, truncated; -1 after the last.
  int ReadSlotRetry(int slot);
  // A condition's variable; -1 when it cannot be read, or, unforced, once the object stops.
  int ReadVariable(int source, int index, bool forced);

  // Sticky: once called the object never runs again, whatever its stop event does; its threads
  // and retries end at their next test.
  void BeginEnding();
  // The stop test of every loop: the object is ending or its stop event is set.
  bool Stopped() const;
  void SetStop() { stopEvent_.Set(); }
  void ResetStop() { stopEvent_.Reset(); }
  const platform::Event& stopEvent() const { return stopEvent_; }

  const char* iniPath() const { return iniPath_; }
  const char* waveFolder() const { return waveFolder_; }
  int volume() const { return volume_; }
  // Whether the paths fitted; an object whose paths did not fit stays silent.
  bool pathsValid() const { return pathsValid_; }

 protected:
  frame::DataExchanger& exchanger() { return exchanger_; }

  std::atomic<int32_t> currentSpeaker_{0};

 private:
  platform::Event stopEvent_{false};
  platform::Event spareEvent_{false};
  std::atomic<bool> ending_{false};
  char iniPath_[kPathSize] = {};
  char waveFolder_[kPathSize] = {};
  bool pathsValid_ = false;
  int32_t volume_ = kDefaultCrewVolume;
  frame::DataExchanger exchanger_;
};

}  // namespace soundgauge
