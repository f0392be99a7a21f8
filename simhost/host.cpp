// The stand-in's core: the host's lock, the stack of modules being called, the registered
// callbacks, and time (tick and poll). The services live one a file beside it.
#include "simhost/host.h"

#include <algorithm>
#include <array>

#include "aircraft.h"
#include "clock_hooks.h"
#include "exchanger_access.h"
#include "host_data.h"
#include "key_effects.h"
#include "keys.h"
#include "kinematic.h"
#include "loader.h"
#include "module.h"
#include "panel_windows.h"
#include "panels.h"
#include "radio.h"
#include "services.h"
#include "state.h"
#include "timeline.h"
#include "traffic.h"
#include "joystick.h"
#include "user_aircraft.h"
#include "weather.h"

namespace simhost {

namespace {
// How long a tick or a wait lets module threads run to their next wait, in real milliseconds.
constexpr uint32_t kTickSettleMs = 10000;
}  // namespace

Host::Host()
    : state_(std::make_unique<SimState>()),
      keys_(std::make_unique<KeyState>()),
      aircraft_(std::make_unique<AircraftObject>()),
      services_(std::make_unique<ServiceTables>()),
      busySlots_(std::make_unique<BusySlots>()),
      userAircraft_(std::make_unique<UserAircraft>()),
      weather_(std::make_unique<WeatherRecord>()),
      hostData_(std::make_unique<HostDataTable>()),
      windows_(std::make_unique<PanelWindows>()),
      world_(std::make_unique<KinematicWorld>()),
      stations_(std::make_unique<RadioStations>()) {
  services_->SetHostDataTable(hostData_->Table());
  KeepHooksExported();
  KeepTimelineExported();
  KeepControllersExported();
  current_ = this;
  SetHookTimeline(0);
  SetHookWaited(0);
  StartExchangerSession();
  moduleDirs_.push_back(ExecutableFolder());
  MakeTemporaryFolder();
}

Host::~Host() {
  std::vector<std::string> names = LoadedModules();
  for (auto it = names.rbegin(); it != names.rend(); ++it) UnloadModule(*it, nullptr);
  busySlots_.reset();
  RemoveTemporaryFolder();
  if (current_ == this) current_ = nullptr;
}

// ---- logs -------------------------------------------------------------------------------------

void Host::SetLog(std::function<void(const std::string&)> log) {
  std::lock_guard lock(mutex_);
  log_ = std::move(log);
}

void Host::SetKeyLog(std::function<void(const std::string&)> log) {
  std::lock_guard lock(mutex_);
  keyLog_ = std::move(log);
}

void Host::Log(const std::string& message) const {
  if (log_) log_(message);
}

// ---- the modules being called ---------------------------------------------------------------

void Host::LeaveOutOfOrder(Module* m) {
  auto it = std::find(activeStack_.rbegin(), activeStack_.rend(), m);
  if (it != activeStack_.rend()) activeStack_.erase(std::next(it).base());
}

Module* Host::CallingModule() const { return activeStack_.empty() ? nullptr : activeStack_.back(); }

// ---- callbacks --------------------------------------------------------------------------------

void Host::AddCallback(uint32_t kind, sdk::HostCallback fn) {
  std::lock_guard lock(mutex_);
  Module* owner = CallingModule();
  callbacks_.push_back({kind, fn, owner});
  ++callbacksVersion_;
  Log(std::string(owner ? owner->name : "?") + ": registered callback kind " +
      std::to_string(kind));
}

void Host::RemoveCallback(uint32_t kind, sdk::HostCallback fn) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                         [&](const Callback& c) { return c.kind == kind && c.fn == fn; });
  if (it != callbacks_.end()) {
    callbacks_.erase(it);
    ++callbacksVersion_;
  }
}

std::vector<uint32_t> Host::DropCallbacksOf(const Module* module) {
  std::vector<uint32_t> kinds;
  for (auto it = callbacks_.begin(); it != callbacks_.end();) {
    if (it->owner == module) {
      kinds.push_back(it->kind);
      it = callbacks_.erase(it);
      ++callbacksVersion_;
    } else {
      ++it;
    }
  }
  return kinds;
}

void Host::CallCallbacks(uint32_t kind, uintptr_t a, uintptr_t b) {
  // The callbacks of this kind as they stand before the first is called; a few a kind, so the
  // copy stays on the stack unless there are more.
  std::array<Callback, 16> few;
  std::vector<Callback> many;
  std::size_t count = 0;
  uint64_t version = 0;
  {
    std::lock_guard lock(mutex_);
    version = callbacksVersion_;
    for (const Callback& c : callbacks_) {
      if (c.kind != kind) continue;
      if (count < few.size()) {
        few[count] = c;
      } else {
        if (many.empty()) many.assign(few.begin(), few.end());
        many.push_back(c);
      }
      ++count;
    }
  }
  const Callback* list = many.empty() ? few.data() : many.data();
  // Leaving one module and entering the next take the lock once.
  Module* inside = nullptr;
  bool entered = false;
  for (std::size_t i = 0; i < count; ++i) {
    const Callback& c = list[i];
    {
      std::lock_guard lock(mutex_);
      // A callback removed by an earlier one in this round is not called (nothing was removed
      // while the list of callbacks is as it was copied).
      if (callbacksVersion_ != version) {
        const bool still =
            std::any_of(callbacks_.begin(), callbacks_.end(), [&](const Callback& x) {
              return x.kind == c.kind && x.fn == c.fn && x.owner == c.owner;
            });
        if (!still) {
          if (entered) LeaveLocked(inside);
          entered = false;
          continue;
        }
      }
      SwitchLocked(inside, entered, c.owner);
    }
    c.fn(a, b, 0, 0);
  }
  if (entered) Leave(inside);
}

// ---- time -------------------------------------------------------------------------------------

void Host::Tick(int count) {
  for (int i = 0; i < count; ++i) TickOnce(true);
}

void Host::Fly(int ticks) {
  for (int i = 0; i < ticks; ++i) TickOnce(false);
}

void Host::TickOnce(bool drawFrames) {
  // Threads that modules started since are let run to their waits on the time they started at,
  // then run through the tick's time to each of their deadlines.
  SettleTimeline(kTickSettleMs);
  StepTimeline(HookMsOfNextTick(), kTickSettleMs);
  {
    std::lock_guard lock(mutex_);
    ++totalTicks_;
    SetHookTimeline(totalTicks_);
    const double simSeconds = state_->SimSeconds();
    ReleaseUnheldTokens(*state_, *keys_);
    state_->AdvanceTick();
    // Paused, the simulator counts ticks while simulation time (token 604) stands.
    if (paused_) state_->SetToken(604, simSeconds);
    if (!paused_) state_->AdvanceClock();
    if (traffic_ && !paused_) traffic_->Advance(kTickSeconds);
    if (kinematic_ && !paused_) {
      KinematicTick(*state_, *keys_, *world_, kTickSeconds, kinematicRates_);
    }
    // The receivers read the stations from where the aircraft now is.
    stations_->Update(*state_);
  }
  // Module threads run to their next wait on the new time before the callbacks.
  SettleTimeline(kTickSettleMs);
  CallCallbacks(sdk::kCallbackPeriodic, 0, 0);
  CallCallbacks(sdk::kCallbackSecondary, 0, 0);
  if (!drawFrames) return;
  // The gauges open before the first frame; a few panels' worth stay on the stack.
  std::array<OpenGauge*, 32> few;
  std::vector<OpenGauge*> many;
  std::size_t count = 0;
  {
    std::lock_guard lock(mutex_);
    count = open_.size();
    if (count <= few.size()) {
      for (std::size_t i = 0; i < count; ++i) few[i] = open_[i].get();
    } else {
      for (const auto& g : open_) many.push_back(g.get());
    }
  }
  OpenGauge* const* gauges = count <= few.size() ? few.data() : many.data();
  for (std::size_t i = 0; i < count; ++i) Frame(*gauges[i]);
}

void Host::Wait(uint64_t milliseconds) {
  SettleTimeline(kTickSettleMs);
  StepTimeline(static_cast<uint32_t>(std::min<uint64_t>(milliseconds, 0x7FFFFFFF)), kTickSettleMs);
  {
    std::lock_guard lock(mutex_);
    waitedMs_ += milliseconds;
    SetHookWaited(waitedMs_);
  }
  SettleTimeline(kTickSettleMs);
}

void Host::Poll(int count) {
  for (int i = 0; i < count; ++i) {
    CallCallbacks(sdk::kCallbackPeriodic, 0, 0);
    CallCallbacks(sdk::kCallbackSecondary, 0, 0);
  }
}

}  // namespace simhost
