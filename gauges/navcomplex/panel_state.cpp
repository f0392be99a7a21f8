#include "panel_state.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "module.h"
#include "navigation/air_data.h"
#include "navigation/doppler.h"
#include "navigation/heading.h"
#include "navigation/nvu.h"
#include "navigation/nvu_route_files.h"
#include "navigation/usvp.h"
#include "setup.h"

namespace navcomplex {

int32_t PanelStateListenersRegistered = 0;
VK_PROBE(PanelStateListenersRegistered);
int32_t PanelStateLoadDone = 0;
VK_PROBE(PanelStateLoadDone);

namespace {

constexpr char kDefaultFlight[] = "UI GENERATED FLIGHT";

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
  frame::SaveLoadServiceTable()->Load(file.c_str());
}

void PanelStateSaveToFile(const void* eventData) {
  if (eventData == nullptr) return;
  const char* path = static_cast<const char*>(eventData) + sdk::kFlightInfoPathOffset;
  const std::string file = StateFileName(path);
  if (file.empty()) return;
  frame::SaveLoadServiceTable()->Save(file.c_str());
}

int32_t PanelStateSave(frame::ISaveLoadS* service) {
  // The panel keys of the module's systems are stored here as the systems join.
  TksSave(service);
  DissSave(service);
  SvsSave(service);
  UsvpSave(service);
  NvuSave(service);
  NvuDataSave(service);
  return 0;
}

int32_t PanelStateLoad(frame::ISaveLoadS* service) {
  // The panel keys of the module's systems are taken back here as the systems join. A restored
  // state holds the models for one second, so they start from it rather than from one tick of
  // stale inputs.
  TksLoad(service);
  DissLoad(service);
  SvsLoad(service);
  UsvpLoad(service);
  NvuLoad(service);
  NvuDataLoad(service);
  StateLoadHoldRequest = 1;
  return 0;
}

}  // namespace navcomplex
