// The spoken checklist: cards of "Gauges\checkcards.ini" read aloud item by item. For each item a
// crew member's challenge is played, the item's conditions on the aircraft state are tested until
// one answer holds (or the pilot skips the check), then that answer is played and the card moves
// on; after the last item the final wave is said. One worker thread reads; the check-card sheet's
// mouse functions select a card, confirm an item and skip a check through the object's events.
//
// Read from other systems: the condition variables (base_sound.h: slots 0..115, tokens, aircraft
// variables); the sheet's page (checklist_gauges.h, saved here). Owned: the cards, the active
// card and item, the events below. Published: the crew waves; saved keys
// "CCard_nActiveSection", "CCard_nActivePoint", "CCard_s_dwActivePage" and
// "CCardS<card>P<item>_blHasBeenProc".
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base_sound.h"
#include "crew_wave.h"
#include "frame/module_local.h"
#include "platform/threads.h"

namespace VK_MODULE_LOCAL soundgauge {

inline constexpr int kMaxCards = 11;
inline constexpr int kMaxCardItems = 33;  // item numbers 0..32, keys "Point1".."Point33"
inline constexpr int kMaxAnswers = 5;
inline constexpr std::size_t kCardLineSize = 1024;
inline constexpr std::size_t kSectionListSize = 1024;
// Only the first 32 characters of a line's condition text count; an operator is looked for in
// the 16 characters from a condition's third on; without one the value starts at the twentieth.
inline constexpr std::size_t kCardConditionTextLimit = 32;
inline constexpr std::size_t kOperatorSearchLength = 16;
inline constexpr std::size_t kValueWithoutOperatorAt = 19;
inline constexpr int32_t kDefaultInfoPanelId = 11510;
// The longest pause after an item's check, ms (ten minutes).
inline constexpr int64_t kMaxItemPauseMs = 600000;
inline constexpr uint32_t kCheckPollMs = 20;
inline constexpr uint32_t kWorkerJoinMs = 30000;
inline constexpr char kGeneralSection[] = "General";

// Kinds of PlayItem.
enum CardWave : int { kWaveChallenge = 1, kWaveAnswer = 2, kWaveFinal = 3, kWaveNotReady = 4 };

struct CheckAnswer {
  char wave[kPathSize] = {};
  CheckCondition conditions[kMaxConditions] = {};
  int32_t conditionCount = 0;
  int32_t speaker = 0;
};

struct CheckItem {
  char challenge[kPathSize] = {};
  CheckAnswer answers[kMaxAnswers] = {};
  std::atomic<bool> processed{false};
  int32_t answerCount = 0;
  std::atomic<int32_t> matched{0};
  int32_t challengeSpeaker = 0;
  int32_t pauseMs = 0;
};

struct CheckCard {
  CheckItem items[kMaxCardItems];
  int32_t itemCount = 0;
};

// The keys of [General]. Without the section the defaults stand: no final and no not-ready wave,
// AutoNext off, SkipCheckOnRC on, InfoPanelID 11510.
struct CheckCardConfig {
  char finalWave[kPathSize] = {};
  char notReadyWave[kPathSize] = {};
  int32_t finalSpeaker = 0;
  bool autoNext = false;
  bool skipCheckOnRC = true;
  int32_t infoPanelId = kDefaultInfoPanelId;
};

// The speaker of a wave name: a first character "2", "3" or "4" gives 1, 2 or 3; else 0.
int SpeakerOfWave(std::string_view name);

// "%s\%s.wav" of the wave folder and a name into a path; false (the path empty) for an empty name,
// an empty folder or a path that does not fit.
bool WavePath(char (&out)[kPathSize], std::string_view waveFolder, std::string_view name);

// One condition of a card line: source digit, separator, then index, operator and value; the
// operator is the first of "=", "<", ">", "#", "$" by position within the 16 characters from the
// third on. Without one the operator is "=" and the value is read from the twentieth character
// (0 when the text is shorter).
CheckCondition ParseCardCondition(std::string_view text);

// A line's condition text (already cut to its first 32 characters): each piece ended by "&" is a
// condition, at most kMaxConditions; text after the last "&" is no condition. The count.
int ParseCardConditions(std::string_view text, CheckCondition* conditions);

// Reads one line "number|challenge|answer|pause|conditions" into the card; fields missing at the
// end are empty. A number outside 0..32 (one beyond 32 bits too), or a sixth answer of an item,
// leaves the card as it was. The pause is milliseconds, 0..kMaxItemPauseMs; any other is none.
// `previousNumber` carries the last line's number (-1 before the first): each change adds an item.
void ParseCardLine(std::string_view line, std::string_view waveFolder, CheckCard* card,
                   int* previousNumber);

// The keys of the [General] section into `config`.
void ReadCheckCardConfig(const char* iniPath, std::string_view waveFolder, CheckCardConfig* config);

// Every card of the file in file order (at most 11; [General] is read where it comes and is no
// card), each from keys "Point1".."Point33" up to the first missing or "$".
struct CheckCardFile {
  std::vector<std::unique_ptr<CheckCard>> cards;
  CheckCardConfig config;
};
void LoadCheckCardFile(const char* iniPath, std::string_view waveFolder, CheckCardFile* file);

class CCheckCards final : public CBaseSoundClass {
 public:
  // `page` is the check-card sheet's page, saved and restored with the cards.
  CCheckCards(const char* relativeIniPath, int32_t* page);
  // Ends the worker at once, whatever it waits for.
  ~CCheckCards();

  void PlayItem(int kind) override;
  int SaveState(frame::ISaveLoadS* service) override;
  int LoadState(frame::ISaveLoadS* service) override;
  void LoadItems() override;
  void ReadConfig() override;
  void SpeakerIndex(int* out, const char* wave) override;

  // ---- what the sheet uses, on the simulator's thread ----
  // False (nothing changed) for a card that is not loaded.
  bool SelectCard(int card);
  void ResetCards(int first, int end);
  void NextNonEmptyCard();
  bool IsItemProcessed(int card, int item) const;
  // The current item has exactly one answer, and that answer no conditions.
  bool ItemNeedsNoCheck() const;
  int ItemCount() const;

  void SetRun() { run_.Set(); }
  void SetContinue() { continue_.Set(); }
  void SetSkip() { skip_.Set(); }
  bool Running() const { return run_.IsSignalled(); }
  bool CheckDone() const { return checkDone_.IsSignalled(); }
  bool Speaking() const { return !speaking_.IsSignalled(); }

  int activeCard() const { return activeCard_.load(); }
  int activeItem() const { return activeItem_.load(); }
  int cardCount() const { return cardCount_; }
  const CheckCardConfig& config() const { return config_; }
  const CheckCard& card(int card) const;

 private:
  void Worker();
  // One card from its current item; false when the thread must end.
  enum class CardEnd { kDone, kLeft, kStop };
  CardEnd ReadCard(int itemCount);
  void CheckItemConditions();
  // The item's pause, one wait that the end of the run or the object's stop cuts short: false
  // when either came.
  bool WaitItemPause(int32_t pauseMs);
  // Waits for the event or the object's stop, without limit.
  void WaitFor(const platform::Event& event) const;
  void AdvanceItem();
  // The sheet ends a run (a card picked, the cards reset): the worker's waits end at once.
  void EndRun();
  // The run has ended since the worker began it, even when a new one was asked for since.
  bool Cancelled() const { return !run_.IsSignalled() || cancel_.IsSignalled(); }
  CheckCard& mutableCard(int card);
  void Play(const char* wave);

  std::array<std::unique_ptr<CheckCard>, kMaxCards> cards_;
  CheckCard emptyCard_;
  int cardCount_ = 0;
  CheckCardConfig config_;
  int32_t* page_ = nullptr;
  std::atomic<int32_t> activeCard_{0};
  std::atomic<int32_t> activeItem_{0};
  platform::Event speaking_{true};
  platform::Event run_{false};
  platform::Event continue_{false};
  platform::Event checkDone_{false};
  platform::Event skip_{false};
  platform::Event cancel_{false};  // set when the sheet ends a run, reset when the worker begins one
  PlaybackThreads playback_;
  std::unique_ptr<platform::Thread> worker_;
};

}  // namespace soundgauge
