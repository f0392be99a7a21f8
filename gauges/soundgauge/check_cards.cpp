/*
 * Loads the check cards of an ini file into fixed-size cards of items and answers, then reads them
 * aloud on one worker thread that the constructor starts. The sheet calls SelectCard, ResetCards,
 * SetRun, SetContinue and SetSkip on the simulator's thread; these move the active card and item
 * and set events. The worker waits on those events and on the object's stop. For each item it
 * plays the challenge, samples the conditions until an answer holds, pauses, plays the answer and
 * advances. EndRun sets the cancel event and wakes every wait, so the worker drops back to waiting
 * for the next run; the active card, item, page and item marks go through the save and load keys.
 */
#include "check_cards.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "frame/convert.h"
#include "frame/state_key.h"
#include "leading_int.h"
#include "platform/profile.h"

namespace soundgauge {

namespace {

// A panel window ident: any 32-bit word, written signed or unsigned.
constexpr frame::KeyRange kPanelIdent = frame::KeyRange::Positions(-2147483648.0, 4294967295.0);

// Negative numbers are cast directly; others pass through uint32_t, so the unsigned spelling gives
// the same word: 4294967295.0 becomes the word of -1.
int32_t IdentWord(double number) {
  if (number < 0.0) return static_cast<int32_t>(number);
  return static_cast<int32_t>(static_cast<uint32_t>(number));
}

// strnlen bounds the scan, so a buffer without a terminator yields its whole size.
std::string_view UpToNul(const char* text, std::size_t size) { return {text, strnlen(text, size)}; }

// The next field of a line up to "|" (all of the rest for the last), or empty when the line is
// used up; `rest` moves past it.
std::string_view NextField(std::string_view& rest, bool last) {
  if (last) {
    const std::string_view all = rest;
    rest = {};
    return all;
  }
  // Without a bar the whole rest is the field and rest becomes empty, so every later field of a
  // short line comes back empty.
  const std::size_t bar = rest.find('|');
  const std::string_view field = rest.substr(0, bar);
  rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  return field;
}

// Card and item are zero-based positions: card 2, item 5 gives "CCardS2P5_blHasBeenProc".
std::string SavedMarkKey(int card, int item) {
  char key[64];
  std::snprintf(key, sizeof key, "CCardS%dP%d_%s", card, item, "blHasBeenProc");
  return key;
}

}  // namespace

int SpeakerOfWave(std::string_view name) {
  if (name.empty()) return 0;
  switch (name[0]) {
    case '2':
      return 1;
    case '3':
      return 2;
    case '4':
      return 3;
    default:
      return 0;
  }
}

bool WavePath(char (&out)[kPathSize], std::string_view waveFolder, std::string_view name) {
  // Emptied first, so every false return leaves an empty path.
  out[0] = '\0';
  if (waveFolder.empty() || name.empty()) return false;
  // The total is folder, backslash, name and ".wav", and the terminator needs one more byte. A
  // total of 260 or more is refused: a 200-character folder with a 55-character name makes 260.
  const std::size_t need = waveFolder.size() + 1 + name.size() + 4;
  if (need >= kPathSize) return false;
  std::snprintf(out, kPathSize, "%.*s\\%.*s.wav", static_cast<int>(waveFolder.size()),
                waveFolder.data(), static_cast<int>(name.size()), name.data());
  return true;
}

CheckCondition ParseCardCondition(std::string_view text) {
  CheckCondition condition;
  if (!text.empty()) {
    // Any other first character, or an empty text, keeps the slot source 0.
    if (text[0] == '1') {
      condition.source = kSourceToken;
    } else if (text[0] == '2') {
      condition.source = kSourceAircraft;
    }
  }
  // The second character is a separator skipped unchecked; index, operator and value start at the
  // third. For example, "1:45>3" gives a token condition with its index from "45", kOpGreater and
  // its value from "3".
  const std::string_view rest = text.size() > 2 ? text.substr(2) : std::string_view();
  const std::string_view window = rest.substr(0, kOperatorSearchLength);
  const std::size_t at = window.find_first_of("=<>#$");
  if (at == std::string_view::npos) {
    // No operator: "=" with the value from the twentieth character, 0 when there is none.
    condition.index = LeadingInt(rest);
    // The twentieth character is counted in the whole text, the source digit and separator
    // included.
    condition.value = text.size() > kValueWithoutOperatorAt
                          ? LeadingInt(text.substr(kValueWithoutOperatorAt))
                          : 0;
    return condition;
  }
  condition.index = LeadingInt(rest.substr(0, at));
  switch (rest[at]) {
    case '=':
      condition.op = kOpEqual;
      break;
    case '<':
      condition.op = kOpLess;
      break;
    case '>':
      condition.op = kOpGreater;
      break;
    case '#':
      condition.op = kOpAtMost;
      break;
    // Only "$" reaches here, since the search matched one of five characters.
    default:
      condition.op = kOpAtLeast;
      break;
  }
  condition.value = LeadingInt(rest.substr(at + 1));
  return condition;
}

// Only pieces followed by "&" count: "0:5=1&0:6=2" gives one condition and "0:5=1&0:6=2&" gives
// two. An empty piece between two "&" still takes a record.
int ParseCardConditions(std::string_view text, CheckCondition* conditions) {
  int count = 0;
  std::size_t start = 0;
  for (std::size_t amp = text.find('&'); amp != std::string_view::npos;
       amp = text.find('&', start)) {
    // Conditions past the seventh have no room and are dropped.
    if (count < kMaxConditions)
      conditions[count++] = ParseCardCondition(text.substr(start, amp - start));
    start = amp + 1;
  }
  return count;
}

void ParseCardLine(std::string_view line, std::string_view waveFolder, CheckCard* card,
                   int* previousNumber) {
  std::string_view rest = line;
  const int64_t whole = LeadingWhole(NextField(rest, false));
  // Checked on the 64-bit whole before the cast, so a huge number cannot wrap into range.
  if (whole < 0 || whole >= kMaxCardItems) return;
  const auto number = static_cast<int32_t>(whole);
  CheckItem& item = card->items[number];
  // A sixth answer is refused before anything changes, the item count included.
  if (item.answerCount >= kMaxAnswers) return;
  const std::string_view challenge = NextField(rest, false);
  const std::string_view answer = NextField(rest, false);
  const std::string_view pause = NextField(rest, false);
  const std::string_view conditions = NextField(rest, true);

  // The count grows on each change of number, not from the number itself: lines numbered 0, 0, 1
  // give two items, item 0 with two answers.
  if (number != *previousNumber && card->itemCount < kMaxCardItems) ++card->itemCount;
  *previousNumber = number;
  // Every line of a number rewrites the challenge, its speaker and the pause, so the last line of
  // an item sets them.
  WavePath(item.challenge, waveFolder, challenge);
  item.challengeSpeaker = SpeakerOfWave(challenge);
  // A pause outside 0..kMaxItemPauseMs is none.
  const int64_t pauseMs = LeadingWhole(pause);
  item.pauseMs = pauseMs >= 0 && pauseMs <= kMaxItemPauseMs ? static_cast<int32_t>(pauseMs) : 0;
  CheckAnswer& a = item.answers[item.answerCount];
  WavePath(a.wave, waveFolder, answer);
  a.speaker = SpeakerOfWave(answer);
  // Cleared first, so slots past the parsed count hold no condition from before.
  for (CheckCondition& c : a.conditions) c = CheckCondition{};
  a.conditionCount =
      ParseCardConditions(conditions.substr(0, kCardConditionTextLimit), a.conditions);
  ++item.answerCount;
  // A newly read answer makes the item unprocessed again.
  item.processed = false;
}

void ReadCheckCardConfig(const char* iniPath, std::string_view waveFolder,
                         CheckCardConfig* config) {
  char name[kCardLineSize];
  // The "$" default marks a missing key; the final speaker is set only when the path fits.
  platform::GetProfileString(kGeneralSection, "FinalReplic", "$", name, sizeof name, iniPath);
  config->finalWave[0] = '\0';
  config->finalSpeaker = 0;
  if (std::strcmp(name, "$") != 0 && WavePath(config->finalWave, waveFolder, name)) {
    config->finalSpeaker = SpeakerOfWave(name);
  }
  platform::GetProfileString(kGeneralSection, "NotReadyReplic", "$", name, sizeof name, iniPath);
  config->notReadyWave[0] = '\0';
  // The not-ready wave takes no speaker, so whoever spoke last stays current while it plays.
  if (std::strcmp(name, "$") != 0) WavePath(config->notReadyWave, waveFolder, name);
  // Two flags and a panel window ident; a text that is no number of its key gives the default.
  config->autoNext =
      frame::ReadConfigKey(kGeneralSection, "AutoNext", frame::kSwitch, 0, iniPath) == 1.0;
  config->infoPanelId = IdentWord(frame::ReadConfigKey(kGeneralSection, "InfoPanelID", kPanelIdent,
                                                       kDefaultInfoPanelId, iniPath));
  config->skipCheckOnRC =
      frame::ReadConfigKey(kGeneralSection, "SkipCheckOnRC", frame::kSwitch, 0, iniPath) == 1.0;
}

void LoadCheckCardFile(const char* iniPath, std::string_view waveFolder, CheckCardFile* file) {
  std::vector<char> names(kSectionListSize);
  // With no section and no key the buffer receives the section names, each ended by a NUL and the
  // list by an empty name; 0 means nothing was read.
  const uint32_t length = platform::GetProfileString(nullptr, nullptr, "", names.data(),
                                                     static_cast<uint32_t>(names.size()), iniPath);
  if (length == 0) return;
  std::vector<char> line(kCardLineSize);
  std::size_t at = 0;
  // Sections after the eleventh card are not read, a [General] among them included.
  while (at < names.size() && file->cards.size() < kMaxCards) {
    const std::string_view name = UpToNul(names.data() + at, names.size() - at);
    if (name.empty()) break;
    at += name.size() + 1;
    const std::string section(name);
    if (section == kGeneralSection) {
      ReadCheckCardConfig(iniPath, waveFolder, &file->config);
      continue;
    }
    // A card is large, so a failed allocation ends the load and keeps the cards read so far.
    std::unique_ptr<CheckCard> card(new (std::nothrow) CheckCard);
    if (card == nullptr) break;
    int previousNumber = -1;
    // Keys run from Point1 in order, whatever number each line carries. A section without Point1
    // still adds a card with no items, which NextNonEmptyCard passes over.
    for (int n = 1; n <= kMaxCardItems; ++n) {
      char key[16];
      std::snprintf(key, sizeof key, "Point%d", n);
      platform::GetProfileString(section.c_str(), key, "$", line.data(),
                                 static_cast<uint32_t>(line.size()), iniPath);
      if (std::strcmp(line.data(), "$") == 0) break;
      ParseCardLine(UpToNul(line.data(), line.size()), waveFolder, card.get(), &previousNumber);
    }
    file->cards.push_back(std::move(card));
  }
}

// ---- the object ---------------------------------------------------------------------------------

CCheckCards::CCheckCards(const char* relativeIniPath, int32_t* page)
    : CBaseSoundClass(relativeIniPath), page_(page) {
  // The cards are loaded before the worker starts, so it never sees them half filled.
  LoadItems();
  worker_ = platform::Thread::Start([this] { Worker(); });
}

CCheckCards::~CCheckCards() {
  // Every wait of the worker includes the stop, so it ends at once; the ending is sticky.
  BeginEnding();
  // The worker may be waiting for run_; setting it wakes the worker, and the sticky ending makes
  // its Stopped test end the thread.
  run_.Set();
  if (worker_ != nullptr) worker_->Join(kWorkerJoinMs);
  playback_.JoinAll(kWorkerJoinMs);
  worker_.reset();
}

void CCheckCards::LoadItems() {
  // Without valid paths no card loads and cardCount_ stays 0, so every card lookup gives the empty
  // card.
  if (!pathsValid()) return;
  CheckCardFile file;
  LoadCheckCardFile(iniPath(), waveFolder(), &file);
  config_ = file.config;
  cardCount_ = static_cast<int>(file.cards.size());
  // At most kMaxCards were loaded, so each card fits cards_.
  for (int i = 0; i < cardCount_; ++i)
    cards_[static_cast<std::size_t>(i)] = std::move(file.cards[static_cast<std::size_t>(i)]);
}

void CCheckCards::ReadConfig() { ReadCheckCardConfig(iniPath(), waveFolder(), &config_); }

void CCheckCards::SpeakerIndex(int* out, const char* wave) {
  // A null wave counts as an empty name, speaker 0.
  if (out != nullptr) *out = SpeakerOfWave(wave != nullptr ? wave : "");
}

const CheckCard& CCheckCards::card(int card) const {
  // An index outside the loaded cards gives the empty card; its item count of 0 makes the callers'
  // item loops and range tests do nothing.
  if (card < 0 || card >= cardCount_) return emptyCard_;
  return *cards_[static_cast<std::size_t>(card)];
}

CheckCard& CCheckCards::mutableCard(int card) {
  if (card < 0 || card >= cardCount_) return emptyCard_;
  return *cards_[static_cast<std::size_t>(card)];
}

int CCheckCards::ItemCount() const { return card(activeCard_).itemCount; }

bool CCheckCards::ItemNeedsNoCheck() const {
  const CheckCard& c = card(activeCard_);
  const int item = activeItem_;
  if (item < 0 || item >= c.itemCount) return false;
  const CheckItem& i = c.items[item];
  // A lone answer without conditions could never match in CheckItemConditions, so the pilot
  // confirms such an item instead.
  return i.answerCount == 1 && i.answers[0].conditionCount == 0;
}

bool CCheckCards::IsItemProcessed(int cardIndex, int item) const {
  const CheckCard& c = card(cardIndex);
  if (item < 0 || item >= c.itemCount) return false;
  return c.items[item].processed;
}

bool CCheckCards::SelectCard(int cardIndex) {
  if (cardIndex < 0 || cardIndex >= cardCount_) return false;
  activeCard_ = cardIndex;
  CheckCard& c = mutableCard(cardIndex);
  // Picking a card clears its marks and starts it from item 0; EndRun then cancels any run in
  // progress.
  for (int i = 0; i < c.itemCount; ++i) c.items[i].processed = false;
  activeItem_ = 0;
  EndRun();
  return true;
}

void CCheckCards::ResetCards(int first, int end) {
  // The range is clamped to the loaded cards, but activeCard_ takes first as given. An empty first
  // card passes to the next non-empty one: ResetCards(0, 3), with card 0 empty and card 1 filled,
  // selects card 1.
  for (int p = std::max(first, 0); p < std::min(end, cardCount_); ++p) {
    CheckCard& c = mutableCard(p);
    for (int i = 0; i < c.itemCount; ++i) c.items[i].processed = false;
  }
  activeCard_ = first;
  if (card(first).itemCount == 0) NextNonEmptyCard();
  activeItem_ = 0;
  EndRun();
}

void CCheckCards::EndRun() {
  // cancel_ stays set until the worker begins another run, so Cancelled holds even if the sheet
  // sets run_ again before the worker looks. The other sets wake whatever the worker waits for.
  run_.Reset();
  cancel_.Set();
  checkDone_.Set();
  continue_.Set();
}

void CCheckCards::NextNonEmptyCard() {
  // Stops at the last card even when that card is empty too.
  while (card(activeCard_).itemCount == 0 && activeCard_ + 1 < cardCount_) {
    activeCard_ = activeCard_ + 1;
    activeItem_ = 0;
  }
}

void CCheckCards::AdvanceItem() {
  CheckCard& c = mutableCard(activeCard_);
  const int item = activeItem_;
  if (item < 0 || item >= c.itemCount) return;
  c.items[item].processed = true;
  // On the last item the index stays put; only its mark is set.
  if (item + 1 < c.itemCount) activeItem_ = item + 1;
}

void CCheckCards::WaitFor(const platform::Event& event) const {
  const platform::Event* events[] = {&event, &stopEvent()};
  platform::WaitAny(events, 2, platform::kWaitForever);
}

void CCheckCards::Worker() {
  for (;;) {
    // After a run is left, EndRun has reset run_, so the worker waits here until the sheet sets it
    // again.
    WaitFor(run_);
    if (Stopped()) return;
    // A run begins: only an end of this run counts from here.
    cancel_.Reset();
    // The count is taken once per run; ReadCard makes that many passes from whatever item is
    // active.
    const int n = ItemCount();
    const CardEnd end = ReadCard(n);
    if (end == CardEnd::kStop || Stopped()) return;
    if (end == CardEnd::kLeft) continue;
    // The final wave follows only a card with items; the reset makes the next run wait for the
    // sheet.
    if (n != 0) PlayItem(kWaveFinal);
    run_.Reset();
  }
}

CCheckCards::CardEnd CCheckCards::ReadCard(int itemCount) {
  // k only counts passes; each pass works on activeItem_ as it then stands, which AdvanceItem
  // moves.
  for (int k = 0; k < itemCount; ++k) {
    if (Cancelled()) return CardEnd::kLeft;
    PlayItem(kWaveChallenge);
    if (Cancelled()) return CardEnd::kLeft;
    if (Stopped()) return CardEnd::kStop;
    const bool noCheck = ItemNeedsNoCheck();
    if (noCheck) {
      if (!config_.autoNext) {
        // Reset before waiting, so a confirmation given earlier does not pass this item.
        continue_.Reset();
        WaitFor(continue_);
        if (Stopped()) return CardEnd::kStop;
        if (Cancelled()) {
          // EndRun set continue_ to wake this wait; resetting it keeps that wake from confirming
          // an item of the next run.
          continue_.Reset();
          return CardEnd::kLeft;
        }
        continue_.Reset();
      }
    } else {
      checkDone_.Reset();
      // The check runs on this thread and sets checkDone_ on every return. The wait after it
      // therefore returns at once and only tells a stop from a cancelled run.
      CheckItemConditions();
      WaitFor(checkDone_);
      if (Stopped()) return CardEnd::kStop;
      if (Cancelled()) {
        checkDone_.Reset();
        return CardEnd::kLeft;
      }
      checkDone_.Reset();
    }
    const CheckCard& c = card(activeCard_);
    const int item = activeItem_;
    // The pause belongs to the item now active; the range test guards the empty card.
    const int32_t pause = item >= 0 && item < c.itemCount ? c.items[item].pauseMs : 0;
    if (!WaitItemPause(pause)) {
      if (Stopped()) return CardEnd::kStop;
      checkDone_.Reset();
      return CardEnd::kLeft;
    }
    PlayItem(kWaveAnswer);
    if (Cancelled()) return CardEnd::kLeft;
    // A checked item is confirmed after its answer; an item without a check was confirmed before
    // its pause.
    if (!config_.autoNext && !noCheck) {
      continue_.Reset();
      WaitFor(continue_);
      if (Stopped()) return CardEnd::kStop;
      if (Cancelled()) {
        checkDone_.Reset();
        return CardEnd::kLeft;
      }
    }
    AdvanceItem();
    if (Stopped()) return CardEnd::kStop;
  }
  return CardEnd::kDone;
}

bool CCheckCards::WaitItemPause(int32_t pauseMs) {
  if (Cancelled() || Stopped()) return false;
  if (pauseMs > 0) {
    const platform::Event* ends[] = {&stopEvent(), &cancel_};
    // A non-negative result is taken as one of the two events coming first; a pause that runs out
    // goes on to the tests below.
    if (platform::WaitAny(ends, 2, static_cast<uint32_t>(pauseMs)) >= 0) return false;
  }
  return !Cancelled() && !Stopped();
}

void CCheckCards::CheckItemConditions() {
  CheckCard& c = mutableCard(activeCard_);
  const int itemIndex = activeItem_;
  if (itemIndex < 0 || itemIndex >= c.itemCount) {
    skip_.Reset();
    checkDone_.Set();
    return;
  }
  CheckItem& item = c.items[itemIndex];
  bool notReadySaid = false;
  int matched = -1;
  for (;;) {
    // Answers are tried in order, and the first whose conditions all hold wins; an answer with no
    // conditions never holds.
    for (int a = 0; a < item.answerCount && matched < 0; ++a) {
      const CheckAnswer& answer = item.answers[a];
      bool holds = answer.conditionCount > 0;
      for (int k = 0; k < answer.conditionCount && holds; ++k) {
        if (Cancelled() || Stopped()) {
          skip_.Reset();
          checkDone_.Set();
          return;
        }
        const CheckCondition& condition = answer.conditions[k];
        // The read is unforced, so once the object stops the variable reads -1.
        const int left = ReadVariable(condition.source, condition.index, false);
        holds = CompareCondition(condition.op, left, condition.value);
      }
      if (holds) matched = a;
    }
    if (matched < 0 && !notReadySaid) {
      // The not-ready wave is said once per check, after the first pass that finds no answer.
      PlayItem(kWaveNotReady);
      notReadySaid = true;
    }
    // A skip counts only with SkipCheckOnRC on. skip_ is reset only on leaving, so a skip pressed
    // during the challenge counts on the first pass.
    if (matched >= 0 || (config_.skipCheckOnRC && skip_.IsSignalled())) break;
    // An item without any condition to test (no answers) still ends with the run or the stop.
    if (Cancelled() || Stopped()) break;
    // The conditions are sampled every 20 ms (what they read changes without any signal); the
    // end of the run or the object's stop ends the wait at once.
    const platform::Event* ends[] = {&stopEvent(), &cancel_};
    platform::WaitAny(ends, 2, kCheckPollMs);
  }
  // A skipped or cancelled check leaves answer 0 to be played: a matched value of -1 becomes 0.
  item.matched = std::max(matched, 0);
  // Reset, so a skip does not carry over to the next item.
  skip_.Reset();
  checkDone_.Set();
}

void CCheckCards::Play(const char* wave) {
  WavePlayRequest request;
  // snprintf copies the path, cut at the request's size. The object's stop and playback_ go along,
  // so the destructor can join the playback threads.
  std::snprintf(request.path, sizeof request.path, "%s", wave);
  request.level = volume();
  PlayWaveFileWait(request, &stopEvent(), &playback_);
}

void CCheckCards::PlayItem(int kind) {
  // speaking_ is reset for the whole call and set again on every way out, so Speaking() is true
  // while a wave plays.
  speaking_.Reset();
  switch (kind) {
    case kWaveFinal:
      if (CrewFileExists(config_.finalWave)) {
        currentSpeaker_ = config_.finalSpeaker;
        Play(config_.finalWave);
      }
      break;
    case kWaveNotReady:
      if (CrewFileExists(config_.notReadyWave)) Play(config_.notReadyWave);
      break;
    case kWaveChallenge:
    case kWaveAnswer: {
      const CheckCard& c = card(activeCard_);
      const int itemIndex = activeItem_;
      if (itemIndex < 0 || itemIndex >= c.itemCount) break;
      const CheckItem& item = c.items[itemIndex];
      if (kind == kWaveChallenge) {
        if (CrewFileExists(item.challenge)) {
          currentSpeaker_ = item.challengeSpeaker;
          Play(item.challenge);
        }
        break;
      }
      // Clamped to the answers' range, 0..4, before indexing.
      const int matched = std::clamp<int32_t>(item.matched, 0, kMaxAnswers - 1);
      const CheckAnswer& answer = item.answers[matched];
      // An empty wave marks an answer without a sound, so nothing plays.
      if (answer.wave[0] != '\0' && CrewFileExists(answer.wave)) {
        currentSpeaker_ = answer.speaker;
        Play(answer.wave);
      }
      break;
    }
    default:
      break;
  }
  speaking_.Set();
}

int CCheckCards::SaveState(frame::ISaveLoadS* service) {
  if (service == nullptr) return 0;
  // The active card and item are positions of the cards loaded; a load brings a saved one that
  // is no longer there to the nearest (see LoadState).
  int maxItems = 1;
  // At least 1, so the item range 0..maxItems-1 stays valid with no cards, as the card range falls
  // back to 0..0.
  for (int p = 0; p < cardCount_; ++p) maxItems = std::max(maxItems, card(p).itemCount);
  frame::SaveStateKey(service, "CCard_nActiveSection",
                      frame::KeyRange::Positions(0, std::max(cardCount_ - 1, 0)),
                      activeCard_.load());
  frame::SaveStateKey(service, "CCard_nActivePoint", frame::KeyRange::Positions(0, maxItems - 1),
                      activeItem_.load());
  frame::SaveStateKey(service, "CCard_s_dwActivePage", frame::KeyRange::Positions(0, 2),
                      page_ != nullptr ? *page_ : 0);
  for (int p = 0; p < cardCount_; ++p) {
    const CheckCard& c = card(p);
    for (int i = 0; i < c.itemCount; ++i) {
      frame::SaveStateKey(service, SavedMarkKey(p, i), frame::kSwitch,
                          c.items[i].processed ? 1.0 : 0.0);
    }
  }
  return 0;
}

int CCheckCards::LoadState(frame::ISaveLoadS* service) {
  if (service == nullptr) return 0;
  int32_t value = 0;
  if (frame::LoadSavedValue(service, "CCard_nActiveSection", value)) {
    // A card the file no longer has is the last loaded one; a negative one the first.
    if (value >= cardCount_) value = std::max(cardCount_ - 1, 0);
    activeCard_ = std::max(value, 0);
  }
  if (frame::LoadSavedValue(service, "CCard_nActivePoint", value)) {
    // The card is restored before the item, so ItemCount reads the restored card: a saved item 9
    // on a card of 4 items becomes 3.
    const int count = ItemCount();
    if (value >= count) value = std::max(count - 1, 0);
    activeItem_ = std::max(value, 0);
  }
  if (page_ != nullptr && frame::LoadSavedValue(service, "CCard_s_dwActivePage", value)) {
    // The page is an unsigned word: 0 becomes 1, anything above 2 (a negative too) 2.
    const auto page = static_cast<uint32_t>(value);
    *page_ = page == 0 ? 1 : (page > 2 ? 2 : static_cast<int32_t>(page));
  }
  for (int p = 0; p < cardCount_; ++p) {
    CheckCard& c = mutableCard(p);
    for (int i = 0; i < c.itemCount; ++i) {
      double mark = 0.0;
      // Only marks found in the saved state change; the others keep their values.
      if (frame::RestoreStateValue(service, SavedMarkKey(p, i), frame::kSwitch, mark)) {
        c.items[i].processed = mark != 0.0;
      }
    }
  }
  return 0;
}

}  // namespace soundgauge
