#include "panel_state.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "flight/air_instruments.h"
#include "flight/altimeters.h"
#include "flight/autothrottle_panel.h"
#include "flight/gyros.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "module.h"
#include "navigation/nvu.h"
#include "navigation/nvu_panels.h"
#include "navigation/nvu_route_files.h"
#include "setup.h"

namespace navcomplex {

int32_t PanelStateListenersRegistered = 0;
VK_PROBE(PanelStateListenersRegistered);
int32_t PanelStateLoadDone = 0;
VK_PROBE(PanelStateLoadDone);

namespace {

constexpr char kDefaultFlight[] = "UI GENERATED FLIGHT";
constexpr double kHpaPerMmHg = 1.333224;
constexpr uint32_t kKeyAltimeterSetting = 0x101F8;  // the simulator's altimeter setting, hPa x 16
constexpr int32_t kAuaspTimerAfterRestore = 50;     // ticks

}  // namespace

std::string StateFileName(const char* flightPath) {
  if (flightPath == nullptr) return {};
  const std::size_t length = strnlen(flightPath, kPathSize);
  if (length == 0 || length + sizeof frame::kStateFileSuffix - 1 > kPathSize - 1) return {};
  return std::string(flightPath, length) + frame::kStateFileSuffix;
}

bool IsUiGeneratedFlight(const std::string& fileName) {
  std::string upper = fileName;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper.find(kDefaultFlight) != std::string::npos;
}

void PanelStateInitFlags() {
  PanelStateListenersRegistered = 0;
  PanelStateLoadDone = 0;
  StateLoadHoldRequest = 0;
}

void PanelStateSchedule() {
  frame::ISaveLoadS* service = frame::SaveLoadServiceTable();
  if (FrameCounter > 4 && PanelStateListenersRegistered == 0) {
    service->AddSaveListener(frame::Shielded<PanelStateSave>);
    service->AddLoadListener(frame::Shielded<PanelStateLoad>);
    PanelStateListenersRegistered = 1;
  }
  if (FrameCounter > 6 && PanelStateLoadDone == 0) {
    PanelStateLoadAtStart();
    PanelStateLoadDone = 1;
  }
}

void PanelStateLoadAtStart() {
  std::array<char, sdk::kFlightInfoSize> info{};
  frame::host::HostGetFlightInfo(info.data());
  info.back() = '\0';
  const std::string file = StateFileName(info.data() + sdk::kFlightInfoPathOffset);
  if (file.empty() || IsUiGeneratedFlight(file)) return;
  frame::SaveLoadServiceLoadAtStart(file.c_str());
}

// A flight saved without a path, or with one that leaves no room for the state file's suffix,
// gets no state file: the save shows as failed.
void PanelStateSaveToFile(const void* eventData) {
  const std::string file =
      eventData != nullptr
          ? StateFileName(static_cast<const char*>(eventData) + sdk::kFlightInfoPathOffset)
          : std::string();
  if (file.empty()) {
    frame::SaveLoadServiceNoteUnsavedFlight();
    return;
  }
  frame::SaveLoadServiceTable()->Save(file.c_str());
}

bool BaroSettingToSend(double mmHg, int32_t* sixteenthsHpa) {
  if (!(mmHg > kBaroSendLowMmHg && mmHg < kBaroSendHighMmHg)) return false;
  return frame::CheckedTrunc(mmHg * kHpaPerMmHg * 16.0, *sixteenthsHpa);
}

int32_t PanelStateSave(frame::ISaveLoadS* service) {
  SaveKeys(service, PanelStateKeys());
  return 0;
}

int32_t PanelStateLoad(frame::ISaveLoadS* service) {
  // A flight saved before the navigation computer kept whether its sets were entered since the
  // last set change lacks those two keys: its sets count as entered, so that it flies on as it
  // was saved. One saved before it kept the crew's keying by hand and its word has no keying and
  // no wait for a word: a leg change still due waits again at the next tick if its standby set
  // holds no leg. The keys of the rest after a keying that an earlier version saved
  // ("SORB_nvu_rez_kompl_nabor", "SORB_nvu_rsbn_nabor") are no keys of this table: they are not
  // read.
  SORB_nvu_rez_kompl_vvod = 1;
  SORB_nvu_rsbn_vvod = 1;
  SORB_nvu_rez_kompl_okno = 0;
  SORB_nvu_smena_zhdet = 0;
  SORB_nvu_rsbn_zhdet = 0;
  // One saved before the data entry kept whether the turn warning had lit on leg 1 takes it from
  // the restored warning at the next tick.
  SORB_nvu_predupr_1 = 0;
  // A word given for the flight left (automatic entry switched on while unpowered) is none for the
  // one restored.
  NvuAutoEntryWord = 0;
  // Every key but the second receiver's frequency (the simulator keeps its own) and the
  // autothrottle's engaged flag.
  LoadKeys(service, PanelStateKeys());
  // A restored flight starts with the autothrottle disengaged.
  AT_ON = 0;
  // The vertical gyros show their restored errors and have not failed.
  Cgv1PitchErrorOut = SORB_cgv1_error_tang;
  Cgv1BankErrorOut = SORB_cgv1_error_kren;
  Cgv2PitchErrorOut = SORB_cgv2_error_tang;
  Cgv2BankErrorOut = SORB_cgv2_error_kren;
  Cgv3PitchErrorOut = SORB_cgv3_error_tang;
  Cgv3BankErrorOut = SORB_cgv3_error_kren;
  Cgv1Failed = Cgv2Failed = Cgv3Failed = 0;
  // The course setters' drums show the restored desired tracks.
  TrackCounter setter1{NvuZpu1Counter, NvuZpu1Digit1, NvuZpu1Digit2, NvuZpu1Digit3, NvuZpu1Digit4};
  TrackCounter setter2{NvuZpu2Counter, NvuZpu2Digit1, NvuZpu2Digit2, NvuZpu2Digit3, NvuZpu2Digit4};
  NvuSetTrackCounter(setter1, SORB_nvu_v140_zpu_1);
  NvuSetTrackCounter(setter2, SORB_nvu_v140_zpu_2);
  AuaspTimer = kAuaspTimerAfterRestore;
  // The simulator's altimeter takes the restored pressure setting when it is a plausible one.
  int32_t setting = 0;
  if (BaroSettingToSend(SORB_uvo_koh_zad_pos, &setting)) {
    frame::host::trigger_key_event(kKeyAltimeterSetting, static_cast<uint32_t>(setting));
  }
  // The models hold for one second, so they start from the restored state rather than from one
  // tick of stale inputs.
  StateLoadHoldRequest = 1;
  return 0;
}

}  // namespace navcomplex
