// The call-out condition language, as a line of "crewvoices.ini" hands its third field: at most
// seven records, each with a known source and operator, nothing written past the seventh.
#include <cstring>
#include <string_view>

#include "base_sound.h"
#include "fuzz_support.h"
#include "sdk/panels.h"

extern "C" sdk::ImportTableRecord ImportTable = {};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace soundgauge;
  const std::string_view text = fuzz::AsText(data, size);
  CheckCondition parsed[kMaxConditions + 1] = {};
  parsed[kMaxConditions].index = 0x5A5A;
  const int count = ParseConditions(text, parsed);
  fuzz::Require(count >= 0 && count <= kMaxConditions, "a count outside 0..7");
  fuzz::Require(parsed[kMaxConditions].index == 0x5A5A, "a record written past the seventh");
  for (int i = 0; i < count; ++i) {
    fuzz::Require(parsed[i].source >= kSourceSlot && parsed[i].source <= kSourceAircraft,
                  "an unknown source");
    fuzz::Require(parsed[i].op <= kOpAtMost, "an unknown operator");
  }
  // Only the first 127 characters count.
  if (text.size() > kConditionTextLimit) {
    CheckCondition cut[kMaxConditions] = {};
    fuzz::Require(ParseConditions(text.substr(0, kConditionTextLimit), cut) == count,
                  "characters past the limit counted");
  }
  return 0;
}
