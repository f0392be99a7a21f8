#include "exchanger_access.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>

#if defined(_WIN32)
#include <process.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "frame/exchanger.h"
#include "platform/shared_memory.h"
#include "simhost/host.h"

namespace simhost {

namespace {

constexpr std::string_view kSessionPrefix = "simhost-";

int ProcessId() {
#if defined(_WIN32)
  return ::_getpid();
#else
  return static_cast<int>(::getpid());
#endif
}

// True for the tag of a stand-in session whose process is gone: "simhost-<process id>", or that
// followed by "-" and more (a process that runs several sessions, one after another).
bool IsDeadStandInSession(std::string_view tag) {
#if defined(_WIN32)
  (void)tag;
  return false;  // no object outlives its holders there
#else
  if (tag.substr(0, kSessionPrefix.size()) != kSessionPrefix) return false;
  const std::string_view rest = tag.substr(kSessionPrefix.size());
  long pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (ec != std::errc() || pid <= 0) return false;
  if (end != rest.data() + rest.size() && *end != '-') return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#endif
}

// Removes the unheld objects of this session and of dead stand-in sessions.
void RemoveLeftovers(const std::string& tag) {
  const std::string ownSuffix = "@" + tag;
  for (auto kind : {platform::SharedObjectKind::kMemory, platform::SharedObjectKind::kEvent}) {
    for (const std::string& name : platform::ListSharedObjects(kind)) {
      const auto at = name.rfind('@');
      if (at == std::string::npos) continue;
      const bool own =
          name.size() >= ownSuffix.size() &&
          name.compare(name.size() - ownSuffix.size(), ownSuffix.size(), ownSuffix) == 0;
      if (own || IsDeadStandInSession(std::string_view(name).substr(at + 1))) {
        platform::RemoveUnheldSharedObject(kind, name);
      }
    }
  }
}

// True when some module holds the exchanger's block. Asking opens it for a moment; a block that
// this creates is nobody's, and goes again at once.
bool ExchangerHeld() {
  auto block =
      platform::SharedMemory::OpenOrCreate(frame::ExchangerBlockName(), frame::kExchangerBlockSize);
  return block != nullptr && !block->created();
}

}  // namespace

void StartExchangerSession() {
  if (std::getenv(frame::kStandInSessionVariable) == nullptr) {
    const std::string tag = std::string(kSessionPrefix) + std::to_string(ProcessId());
#if defined(_WIN32)
    ::_putenv_s(frame::kStandInSessionVariable, tag.c_str());
#else
    ::setenv(frame::kStandInSessionVariable, tag.c_str(), 0);
#endif
  }
  const char* tag = std::getenv(frame::kStandInSessionVariable);
  if (tag != nullptr && *tag != '\0') RemoveLeftovers(tag);
}

// ---- BusySlots ----------------------------------------------------------------------------------

BusySlots::BusySlots() = default;

BusySlots::~BusySlots() {
  for (auto& [slot, guard] : guards_) guard->Set();
}

bool BusySlots::Hold(int slot, std::string* error) {
  if (guards_.count(slot) != 0) return true;
  auto guard = platform::NamedEvent::OpenOrCreate(frame::ExchangerEventName(slot));
  if (guard == nullptr) {
    if (error) *error = "cannot open the guard of exchanger slot " + std::to_string(slot);
    return false;
  }
  guard->Reset();
  guards_[slot] = std::move(guard);
  return true;
}

void BusySlots::Release(int slot) {
  auto it = guards_.find(slot);
  if (it == guards_.end()) return;
  it->second->Set();
  guards_.erase(it);
}

// ---- Host: the data exchanger
// --------------------------------------------------------------------

bool Host::ReadSlot(int slot, double* value) {
  if (!ExchangerHeld()) return false;
  frame::DataExchanger exchanger;
  exchanger.Open();
  *value = exchanger.ReadSlot(slot);
  return true;
}

bool Host::WriteSlot(int slot, double value, bool* stored) {
  if (!ExchangerHeld()) return false;
  frame::DataExchanger exchanger;
  exchanger.Open();
  *stored = exchanger.WriteSlot(slot, value);
  Log("slot " + std::to_string(slot) + (*stored ? " written" : " refused the write"));
  return true;
}

bool Host::SetSlotBusy(int slot, bool busy, std::string* error) {
  if (slot < 0 || slot >= frame::xchg::kSlotCount) {
    if (error) *error = "no exchanger slot " + std::to_string(slot);
    return false;
  }
  std::lock_guard lock(mutex_);
  if (!busy) {
    busySlots_->Release(slot);
    return true;
  }
  return busySlots_->Hold(slot, error);
}

}  // namespace simhost
