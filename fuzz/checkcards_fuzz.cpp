// "checkcards.ini" as the check-card loader reads it from its path: at most eleven cards, item
// counts within 0..33, at most five answers of seven conditions an item, pauses within
// 0..600000 ms, and every wave path bounded, terminated and in the wave folder.
#include <cstring>
#include <string>

#include "check_cards.h"
#include "fuzz_support.h"
#include "sdk/panels.h"

extern "C" sdk::ImportTableRecord ImportTable = {};

namespace {

void RequireWave(const char* wave, const std::string& folder) {
  const std::size_t length = strnlen(wave, soundgauge::kPathSize);
  fuzz::Require(length < soundgauge::kPathSize, "a wave path without its end");
  fuzz::Require(length == 0 || std::strncmp(wave, folder.c_str(), folder.size()) == 0,
                "a wave outside the wave folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace soundgauge;
  const std::string path = fuzz::WriteInput("checkcards.ini", fuzz::AsText(data, size));
  const std::string folder = "C:\\Sim\\Gauges\\Vk730m_cfg\\SOUND\\Crew_01";
  CheckCardFile file;
  LoadCheckCardFile(path.c_str(), folder, &file);
  fuzz::Require(file.cards.size() <= static_cast<std::size_t>(kMaxCards), "more than 11 cards");
  RequireWave(file.config.finalWave, folder);
  RequireWave(file.config.notReadyWave, folder);
  for (const auto& card : file.cards) {
    fuzz::Require(card->itemCount >= 0 && card->itemCount <= kMaxCardItems,
                  "an item count outside 0..33");
    for (const CheckItem& item : card->items) {
      RequireWave(item.challenge, folder);
      fuzz::Require(item.pauseMs >= 0 && item.pauseMs <= kMaxItemPauseMs,
                    "a pause outside 0..600000 ms");
      fuzz::Require(item.answerCount >= 0 && item.answerCount <= kMaxAnswers,
                    "more than five answers");
      for (int a = 0; a < item.answerCount; ++a) {
        RequireWave(item.answers[a].wave, folder);
        fuzz::Require(
            item.answers[a].conditionCount >= 0 && item.answers[a].conditionCount <= kMaxConditions,
            "more than seven conditions");
      }
    }
  }
  return 0;
}
