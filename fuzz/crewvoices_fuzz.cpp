// "crewvoices.ini" as the call-out loader reads it from its path: every call-out read has a
// bounded, terminated wave path in the wave folder, at most seven conditions, a prerequisite that
// names a loaded call-out or none, and a toggle slot inside the exchanger or none.
#include <array>
#include <cstring>
#include <string>

#include "crew_sounds.h"
#include "fuzz_support.h"
#include "sdk/panels.h"

extern "C" sdk::ImportTableRecord ImportTable = {};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace soundgauge;
  const std::string path = fuzz::WriteInput("crewvoices.ini", fuzz::AsText(data, size));
  static std::array<CrewReply, kMaxReplies> replies;
  const std::string folder = "C:\\Sim\\Gauges\\Vk730m_cfg\\SOUND\\Crew_01";
  const int count = LoadReplyFile(path.c_str(), folder, replies.data());
  fuzz::Require(count >= 0 && count <= kMaxReplies, "a count outside 0..222");
  for (int i = 0; i < count; ++i) {
    const CrewReply& r = replies[static_cast<std::size_t>(i)];
    const std::size_t length = strnlen(r.wave, kPathSize);
    fuzz::Require(length < kPathSize, "a wave path without its end");
    fuzz::Require(length == 0 || std::strncmp(r.wave, folder.c_str(), folder.size()) == 0,
                  "a wave outside the wave folder");
    fuzz::Require(r.conditionCount >= 0 && r.conditionCount <= kMaxConditions,
                  "more than seven conditions");
    fuzz::Require(r.prerequisite == -1 || (r.prerequisite >= 0 && r.prerequisite < count),
                  "a prerequisite naming no loaded call-out");
    fuzz::Require(r.toggleSlot == -1 || (r.toggleSlot >= 0 && r.toggleSlot < 116),
                  "a toggle slot outside the exchanger");
  }
  return 0;
}
