// Variables a scenario publishes by name in the place of another module or an outside add-on: a
// double, a 32-bit integer, or a recording handler that modules call as handler(a, b, c). The
// stand-in owns their storage as the publishing module would; a withdrawn variable's storage is
// freed, so a module that kept reading it after the withdrawal reads freed memory, which the
// sanitizers of the native build report.
//
// Handlers are a fixed set of functions, one per handler name for the host's whole life: a call
// through an address a module kept after the withdrawal still lands in that name's record and is
// counted, so a scenario sees it.
#include <array>
#include <memory>
#include <utility>

#include "frame/convert.h"
#include "module.h"
#include "sdk/panels.h"
#include "simhost/host.h"
#include "state.h"
#include "text.h"

namespace simhost {

namespace {

// The convention of the handlers modules publish to one another: three 32-bit arguments, no
// result, called like every service of the panels interface.
using RecordingHandler = void(VK_FSAPI*)(int32_t a, int32_t b, int32_t c);

constexpr std::size_t kHandlerCount = 32;  // handler names one host can have

}  // namespace

struct Host::StandIns {
  enum class Kind { kDouble, kInt, kHandler };

  struct Entry {
    std::string name;
    Kind kind = Kind::kDouble;
    bool published = false;
    // Storage of a published variable; freed when it is withdrawn.
    std::unique_ptr<double> real;
    std::unique_ptr<int32_t> integer;
    // Handlers: the function's index, the calls so far and the last arguments.
    std::size_t handler = 0;
    uint64_t calls = 0;
    std::array<int32_t, 3> last{};
  };

  std::vector<std::unique_ptr<Entry>> entries;
  std::array<Entry*, kHandlerCount> handlerOwners{};
  std::size_t handlersUsed = 0;

  Entry* Find(std::string_view name) {
    for (auto& e : entries) {
      if (EqualNoCase(e->name, name)) return e.get();
    }
    return nullptr;
  }

  Entry& FindOrAdd(std::string_view name) {
    if (Entry* e = Find(name)) return *e;
    entries.push_back(std::make_unique<Entry>());
    entries.back()->name = std::string(name);
    return *entries.back();
  }

  // The recording handler of index N, and the table of all of them.
  template <std::size_t N>
  static void VK_FSAPI Record(int32_t a, int32_t b, int32_t c) {
    Host* host = Host::Current();
    if (host == nullptr) return;
    std::lock_guard lock(host->mutex_);
    Entry* owner = host->standIns().handlerOwners[N];
    if (owner == nullptr) return;
    ++owner->calls;
    owner->last = {a, b, c};
  }

  template <std::size_t... N>
  static constexpr std::array<RecordingHandler, kHandlerCount> MakeHandlers(
      std::index_sequence<N...>) {
    return {&Record<N>...};
  }

  static RecordingHandler Handler(std::size_t index) {
    static constexpr std::array<RecordingHandler, kHandlerCount> kHandlers =
        MakeHandlers(std::make_index_sequence<kHandlerCount>());
    return kHandlers[index];
  }
};

void Host::StandInsDeleter::operator()(StandIns* standIns) const { delete standIns; }

Host::StandIns& Host::standIns() {
  if (!standIns_) standIns_.reset(new StandIns());
  return *standIns_;
}

namespace {

// Refuses a name that a module publishes: the scenario stands in only where no module does.
bool ModuleOwns(const SimState& state, const std::string& name, std::string* error) {
  const SimState::Published* p = state.FindPublished(name);
  if (p == nullptr || p->owner == nullptr) return false;
  if (error) *error = name + " is published by module " + p->owner->name;
  return true;
}

}  // namespace

bool Host::PublishStandIn(const std::string& name, double value, bool isInt, std::string* error) {
  std::lock_guard lock(mutex_);
  if (ModuleOwns(*state_, name, error)) return false;
  StandIns::Entry& e = standIns().FindOrAdd(name);
  if (e.kind == StandIns::Kind::kHandler) {
    if (error) *error = name + " is a handler the scenario published";
    return false;
  }
  if (isInt) {
    int32_t v = 0;
    if (!frame::CheckedTrunc(value, v)) {
      if (error) *error = "not a 32-bit integer value for " + name;
      return false;
    }
    e.kind = StandIns::Kind::kInt;
    e.real.reset();
    e.integer = std::make_unique<int32_t>(v);
    state_->Publish(name, e.integer.get(), sdk::kVarTypeInt32, nullptr);
  } else {
    e.kind = StandIns::Kind::kDouble;
    e.integer.reset();
    e.real = std::make_unique<double>(value);
    state_->Publish(name, e.real.get(), sdk::kVarTypeFloat64, nullptr);
  }
  e.published = true;
  Log("scenario: published " + name);
  return true;
}

bool Host::PublishStandInHandler(const std::string& name, std::string* error) {
  std::lock_guard lock(mutex_);
  if (ModuleOwns(*state_, name, error)) return false;
  StandIns& s = standIns();
  StandIns::Entry* e = s.Find(name);
  if (e != nullptr && e->kind != StandIns::Kind::kHandler && e->published) {
    if (error) *error = name + " is a variable the scenario published";
    return false;
  }
  if (e == nullptr || e->kind != StandIns::Kind::kHandler) {
    if (s.handlersUsed == kHandlerCount) {
      if (error) *error = std::to_string(kHandlerCount) + " handler names are all taken";
      return false;
    }
    e = &s.FindOrAdd(name);
    e->kind = StandIns::Kind::kHandler;
    e->real.reset();
    e->integer.reset();
    e->handler = s.handlersUsed++;
    s.handlerOwners[e->handler] = e;
  }
  state_->Publish(name, reinterpret_cast<void*>(StandIns::Handler(e->handler)),
                  sdk::kVarTypePointer, nullptr);
  e->published = true;
  Log("scenario: published handler " + name);
  return true;
}

bool Host::WithdrawStandIn(const std::string& name, std::string* error) {
  std::lock_guard lock(mutex_);
  StandIns::Entry* e = standIns().Find(name);
  if (e == nullptr || !e->published) {
    if (error) *error = name + " is not published by the scenario";
    return false;
  }
  // Only the scenario's own record goes; a module that published the name since keeps it.
  const SimState::Published* p = state_->FindPublished(name);
  if (p != nullptr && p->owner == nullptr) state_->Withdraw(name, nullptr);
  e->published = false;
  e->real.reset();
  e->integer.reset();
  Log("scenario: withdrew " + name);
  return true;
}

bool Host::HandlerCalls(const std::string& name, uint64_t* calls, std::string* error) const {
  std::lock_guard lock(mutex_);
  const StandIns::Entry* e = standIns_ ? standIns_->Find(name) : nullptr;
  if (e == nullptr || e->kind != StandIns::Kind::kHandler) {
    if (error) *error = "the scenario published no handler " + name;
    return false;
  }
  *calls = e->calls;
  return true;
}

bool Host::HandlerLastCall(const std::string& name, bool* called, std::array<int32_t, 3>* args,
                           std::string* error) const {
  std::lock_guard lock(mutex_);
  const StandIns::Entry* e = standIns_ ? standIns_->Find(name) : nullptr;
  if (e == nullptr || e->kind != StandIns::Kind::kHandler) {
    if (error) *error = "the scenario published no handler " + name;
    return false;
  }
  *called = e->calls > 0;
  *args = e->last;
  return true;
}

}  // namespace simhost
