#include "simhost/host.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include "frame/convert.h"
#include "frame/exchanger.h"
#include "frame/probe.h"
#include "loader.h"
#include "platform/host_hooks.h"
#include "platform/shared_memory.h"

namespace fs = std::filesystem;

namespace simhost {

struct Module {
  std::string name;
  std::string path;
  void* library = nullptr;
  sdk::ModuleLinkageHead* linkage = nullptr;
  sdk::ImportTableRecord* imports = nullptr;
  VkProbeFn probe = nullptr;
};

struct OpenGauge {
  std::string name;
  sdk::GaugeHeader* header = nullptr;
  Module* owner = nullptr;
};

namespace {

Host* gCurrent = nullptr;

constexpr uint64_t kCounterPerTick = 1000000;  // high-resolution counts per 1/18 s
constexpr double kTickSeconds = 1.0 / 18.0;

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", v);
  return b;
}

// Pointer-width words at byte offsets of the aircraft buffers, copied, never cast.
void PutPointer(std::vector<unsigned char>& buffer, std::size_t offset, const void* p) {
  std::memcpy(buffer.data() + offset, &p, sizeof p);
}

// The element tree in drawing order: a parent, then each of its children with their trees.
void Flatten(sdk::ElementHeader* e, std::vector<std::pair<sdk::ElementHeader*, bool>>& out,
             bool parentHidden) {
  if (e == nullptr) return;
  const bool hidden = parentHidden || (e->image_flags & sdk::kImageHidden) != 0;
  out.emplace_back(e, hidden);
  if (e->child_list == nullptr) return;
  for (sdk::ElementHeader** c = e->child_list; *c != nullptr; ++c) Flatten(*c, out, hidden);
}

// Gives this process's exchanger objects a session tag of their own, unless the environment
// names one already; the modules read it when they open the exchanger.
void SetExchangerSession() {
  if (std::getenv(frame::kStandInSessionVariable) != nullptr) return;
#if defined(_WIN32)
  const std::string tag = "simhost-" + std::to_string(::_getpid());
  ::_putenv_s(frame::kStandInSessionVariable, tag.c_str());
#else
  const std::string tag = "simhost-" + std::to_string(::getpid());
  ::setenv(frame::kStandInSessionVariable, tag.c_str(), 0);
#endif
}

// ---- host hooks for the platform layer ---------------------------------------------------------

uint32_t HookExecutablePath(char* buffer, uint32_t size) {
  Host* h = Host::Current();
  if (h == nullptr || buffer == nullptr || size == 0) return 0;
  const std::string p = h->ExecutablePath();
  const std::size_t n = std::min<std::size_t>(p.size(), size - 1);
  std::memcpy(buffer, p.data(), n);
  buffer[n] = '\0';
  return static_cast<uint32_t>(n);
}

uint64_t HookFrequency() { return kCounterPerTick * 18; }

void* HookFindWindow(const char* className) {
  static char mainWindow;  // a handle that stands for the simulator's main window
  if (Host::Current() != nullptr && className != nullptr && EqualNoCase(className, "FS98MAIN")) {
    return &mainWindow;
  }
  return nullptr;
}

}  // namespace

// ---- services as the modules call them --------------------------------------------------------

struct Host::Services {
  static Host& H() { return *gCurrent; }

  static void VK_FSAPI ElementList(sdk::ElementHeader*) {}
  static void VK_FSAPI ElementListInstall(sdk::ElementHeader*, void*) {}
  static void VK_FSAPI ElementListGenerate(sdk::ElementHeader*, uint32_t) {}

  static void VK_FSAPI LookupVar(sdk::MODULE_VAR* v) {
    if (v == nullptr) return;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    v->var_old = v->var_value;
    v->var_value = h.Token(v->id);
  }

  static int32_t VK_FSAPI TriggerKeyEvent(uint32_t id, uint32_t value) {
    Host& h = H();
    std::string from = "module";
    {
      std::lock_guard lock(h.mutex_);
      if (!h.activeStack_.empty()) from = h.activeStack_.back()->name;
    }
    h.Deliver(id, value, from.c_str());
    return 0;
  }

  static int32_t VK_FSAPI RegisterVarByName(void* var, uint32_t type, const char* name) {
    if (name == nullptr) return -1;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    Module* owner = h.activeStack_.empty() ? nullptr : h.activeStack_.back();
    for (Published& p : h.published_) {
      if (EqualNoCase(p.name, name)) {
        p = {name, var, type, owner};
        return 0;
      }
    }
    h.published_.push_back({name, var, type, owner});
    h.Log(std::string(owner ? owner->name : "?") + ": published " + name);
    return 0;
  }

  static void VK_FSAPI InitializeVarByName(sdk::MODULE_VAR* v, const char* name) {
    if (v == nullptr || name == nullptr) return;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    const Published* p = h.FindPublished(name);
    v->var_ptr = p != nullptr ? p->address : nullptr;
    v->var_type = p != nullptr ? p->type : 0;
    double value = 0.0;
    if (p != nullptr) h.PublishedValue(name, &value);
    v->var_old = v->var_value;
    v->var_value = value;
  }

  static void VK_FSAPI UnregisterVarByName(const char* name) {
    if (name == nullptr) return;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    auto it = std::find_if(h.published_.begin(), h.published_.end(),
                           [&](const Published& p) { return EqualNoCase(p.name, name); });
    if (it != h.published_.end()) {
      h.Log(std::string(it->owner ? it->owner->name : "?") + ": withdrew " + it->name);
      h.published_.erase(it);
    }
  }

  static int32_t VK_FSAPI CheckNamed(const char* name) {
    if (name == nullptr) return -1;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    return h.FindNamed(name);
  }

  static int32_t VK_FSAPI RegisterNamed(const char* name) {
    if (name == nullptr) return -1;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    int id = h.FindNamed(name);
    if (id >= 0) return id;
    h.named_.push_back({name, 0.0});
    return static_cast<int32_t>(h.named_.size() - 1);
  }

  static double VK_FSAPI GetNamed(int32_t id) {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    if (id < 0 || static_cast<std::size_t>(id) >= h.named_.size()) return 0.0;
    return h.named_[static_cast<std::size_t>(id)].value;
  }

  static double VK_FSAPI GetNamedTyped(int32_t id, int32_t) { return GetNamed(id); }

  static void VK_FSAPI SetNamed(int32_t id, double value) {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    if (id < 0 || static_cast<std::size_t>(id) >= h.named_.size()) return;
    h.named_[static_cast<std::size_t>(id)].value = value;
  }

  static void VK_FSAPI SetNamedTyped(int32_t id, double value, int32_t) { SetNamed(id, value); }

  static int32_t VK_FSAPI PanelWindowToggle(uint32_t) { return 0; }

  static int32_t VK_FSAPI GetUnitsEnum(const char* units) {
    if (units == nullptr) return -1;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    std::string key(units);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = h.units_.find(key);
    if (it != h.units_.end()) return it->second;
    const int32_t code = static_cast<int32_t>(h.units_.size()) + 1;
    h.units_[key] = code;
    return code;
  }

  static double VK_FSAPI AircraftVarget(uint32_t simvar, int32_t, uint32_t index) {
    return H().AircraftVar(simvar, index);
  }

  static void VK_FSAPI RegisterKeyHandler(sdk::KeyEventHandler fn, void* userData) {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    Module* owner = h.activeStack_.empty() ? nullptr : h.activeStack_.back();
    h.keyHandlers_.push_back({fn, userData, owner});
  }

  static void VK_FSAPI UnregisterKeyHandler(sdk::KeyEventHandler fn, void* userData) {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    auto it = std::find_if(h.keyHandlers_.begin(), h.keyHandlers_.end(), [&](const KeyHandler& k) {
      return k.fn == fn && k.userData == userData;
    });
    if (it != h.keyHandlers_.end()) h.keyHandlers_.erase(it);
  }

  static void VK_FSAPI RegisterCallback(uint32_t kind, sdk::HostCallback fn, uintptr_t, uintptr_t) {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    Module* owner = h.activeStack_.empty() ? nullptr : h.activeStack_.back();
    h.callbacks_.push_back({kind, fn, owner});
    h.Log(std::string(owner ? owner->name : "?") + ": registered callback kind " +
          std::to_string(kind));
  }

  static void VK_FSAPI UnregisterCallback(uint32_t kind, sdk::HostCallback fn, uintptr_t,
                                          uintptr_t) {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    auto it = std::find_if(h.callbacks_.begin(), h.callbacks_.end(),
                           [&](const Callback& c) { return c.kind == kind && c.fn == fn; });
    if (it != h.callbacks_.end()) h.callbacks_.erase(it);
  }

  static uint32_t VK_FSAPI GetOptionState() {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    return h.option_ ? 1u : 0u;
  }

  static void* VK_FSAPI GetAircraftData() {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    return h.aircraftPresent_ ? h.aircraft_.data() : nullptr;
  }

  static void VK_FSAPI GetFlightInfo(void* buffer) {
    if (buffer == nullptr) return;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    auto* b = static_cast<unsigned char*>(buffer);
    std::memset(b, 0, sdk::kFlightInfoSize);
    const std::size_t room = sdk::kFlightInfoSize - sdk::kFlightInfoPathOffset - 1;
    const std::size_t n = std::min(room, h.flightPath_.size());
    std::memcpy(b + sdk::kFlightInfoPathOffset, h.flightPath_.data(), n);
  }
};

// Exported from the host executable, so the modules' platform layer reads this host's clocks,
// executable path and main window.
extern "C"
#if defined(_WIN32)
    __declspec(dllexport)
#else
    __attribute__((visibility("default")))
#endif
        const VkHostHooks* VkHostHooksGet();

namespace {
// The current host's timeline, read by the clock hooks without taking the host's lock. One tick
// is kCounterPerTick counts; bases keep both clocks away from zero.
std::atomic<uint64_t> gTotalTicksForHooks{0};

uint64_t CounterFromTimeline() { return kCounterPerTick * (1000 + gTotalTicksForHooks); }
uint32_t TickMsFromTimeline() {
  return static_cast<uint32_t>(100000 + gTotalTicksForHooks * 1000 / 18);
}

const VkHostHooks kHooks = {
    kVkHostHooksVersion, HookExecutablePath, CounterFromTimeline,
    HookFrequency,       TickMsFromTimeline, HookFindWindow,
};
}  // namespace

extern "C" const VkHostHooks* VkHostHooksGet() { return &kHooks; }

// ---- Host ---------------------------------------------------------------------------------------

Host* Host::Current() { return gCurrent; }

Host::Host() {
  // Keep the hook export in every program that links the host.
  volatile auto keep = &VkHostHooksGet;
  (void)keep;
  gCurrent = this;
  gTotalTicksForHooks = 0;
  SetExchangerSession();
  moduleDirs_.push_back(ExecutableFolder());

  panels_.assign(sdk::kPanelSlotCount, nullptr);
  auto put = [this](std::size_t slot, auto fn) { panels_[slot] = reinterpret_cast<void*>(fn); };
  put(sdk::kSlotElementListQuery, &Services::ElementList);
  put(sdk::kSlotElementListInstall, &Services::ElementListInstall);
  put(sdk::kSlotElementListInitialize, &Services::ElementList);
  put(sdk::kSlotElementListUpdate, &Services::ElementList);
  put(sdk::kSlotElementListGenerate, &Services::ElementListGenerate);
  put(sdk::kSlotElementListPlot, &Services::ElementList);
  put(sdk::kSlotElementListKill, &Services::ElementList);
  put(sdk::kSlotInitializeVar, &Services::LookupVar);
  put(sdk::kSlotTriggerKeyEvent, &Services::TriggerKeyEvent);
  put(sdk::kSlotRegisterVarByName, &Services::RegisterVarByName);
  put(sdk::kSlotInitializeVarByName, &Services::InitializeVarByName);
  put(sdk::kSlotLookupVar, &Services::LookupVar);
  put(sdk::kSlotUnregisterVarByName, &Services::UnregisterVarByName);
  put(sdk::kSlotCheckNamedVariable, &Services::CheckNamed);
  put(sdk::kSlotRegisterNamedVariable, &Services::RegisterNamed);
  put(sdk::kSlotGetNamedVariableValue, &Services::GetNamed);
  put(sdk::kSlotGetNamedVariableTypedValue, &Services::GetNamedTyped);
  put(sdk::kSlotSetNamedVariableValue, &Services::SetNamed);
  put(sdk::kSlotSetNamedVariableTypedValue, &Services::SetNamedTyped);
  put(sdk::kSlotPanelWindowToggle, &Services::PanelWindowToggle);
  put(sdk::kSlotGetUnitsEnum, &Services::GetUnitsEnum);
  put(sdk::kSlotAircraftVarget, &Services::AircraftVarget);
  put(sdk::kSlotRegisterKeyEventHandler, &Services::RegisterKeyHandler);
  put(sdk::kSlotUnregisterKeyEventHandler, &Services::UnregisterKeyHandler);

  callbacksTable_.assign(sdk::kCallbackSlotCount, nullptr);
  callbacksTable_[sdk::kSlotHostRegisterCallback] =
      reinterpret_cast<void*>(&Services::RegisterCallback);
  callbacksTable_[sdk::kSlotHostUnregisterCallback] =
      reinterpret_cast<void*>(&Services::UnregisterCallback);
  optionTable_.assign(sdk::kOptionSlotCount, nullptr);
  optionTable_[sdk::kSlotHostGetOptionState] = reinterpret_cast<void*>(&Services::GetOptionState);
  aircraftTable_.assign(sdk::kAircraftSlotCount, nullptr);
  aircraftTable_[sdk::kSlotHostGetAircraftData] =
      reinterpret_cast<void*>(&Services::GetAircraftData);
  flightTable_.assign(sdk::kFlightSlotCount, nullptr);
  flightTable_[sdk::kSlotHostGetFlightInfo] = reinterpret_cast<void*>(&Services::GetFlightInfo);
  hostDataTable_.assign(sdk::kHostDataSlotCount, nullptr);
  weatherTable_.assign(sdk::kWeatherSlotCount, nullptr);

  BuildAircraft();

  // A fresh temporary simulator folder.
  std::random_device rd;
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "simhost-%08x", static_cast<unsigned>(rd()));
    fs::path p = fs::temp_directory_path(ec) / name;
    if (fs::create_directory(p, ec)) {
      folder_ = p.string();
      folderIsTemporary_ = true;
      break;
    }
  }
}

Host::~Host() {
  std::vector<std::string> names = LoadedModules();
  for (auto it = names.rbegin(); it != names.rend(); ++it) UnloadModule(*it, nullptr);
  for (auto& [slot, guard] : busySlots_) guard->Set();
  busySlots_.clear();
  if (folderIsTemporary_ && !keepFolder_) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  if (gCurrent == this) gCurrent = nullptr;
}

void Host::BuildAircraft() {
  // The aircraft object: word 0 points to a block with the record count and the record array;
  // the word at byte 2072 points to the steering record.
  aircraft_.assign(4096, 0);
  aircraftBlock_.assign(sdk::kAircraftRecordArrayOffset + 16, 0);
  aircraftRecords_.assign(sdk::kAircraftRecordSize * 4, 0);
  steering_.assign(64, 0);
  PutPointer(aircraft_, 0, aircraftBlock_.data());
  const uint32_t count = 4;
  std::memcpy(aircraftBlock_.data() + sdk::kAircraftRecordCountOffset, &count, sizeof count);
  PutPointer(aircraftBlock_, sdk::kAircraftRecordArrayOffset, aircraftRecords_.data());
  PutPointer(aircraft_, sdk::kAircraftSteeringRecordOffset, steering_.data());
}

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

bool Host::SetFolder(const std::string& nativePath, std::string* error) {
  std::error_code ec;
  fs::create_directories(nativePath, ec);
  if (!fs::is_directory(nativePath, ec)) {
    if (error) *error = "cannot use folder " + nativePath;
    return false;
  }
  std::lock_guard lock(mutex_);
  if (folderIsTemporary_ && !keepFolder_) fs::remove_all(folder_, ec);
  folder_ = fs::absolute(nativePath, ec).lexically_normal().string();
  while (folder_.size() > 1 && (folder_.back() == '/' || folder_.back() == '\\'))
    folder_.pop_back();
  folderIsTemporary_ = false;
  return true;
}

std::string Host::PathBelowFolder(std::string_view relative) const {
  std::string r(relative);
#if !defined(_WIN32)
  std::replace(r.begin(), r.end(), '\\', '/');
#endif
  while (!r.empty() && (r.front() == '/' || r.front() == '\\')) r.erase(r.begin());
  return (fs::path(folder_) / r).string();
}

std::string Host::ExecutablePath() const {
  std::lock_guard lock(mutex_);
  std::string p = folder_ + "\\sim.exe";
  std::replace(p.begin(), p.end(), '/', '\\');
  return p;
}

void Host::AddModuleDir(const std::string& dir) {
  std::lock_guard lock(mutex_);
  moduleDirs_.insert(moduleDirs_.begin(), dir);
}

Module* Host::FindModule(const std::string& name) const {
  for (const auto& m : modules_) {
    if (EqualNoCase(m->name, name)) return m.get();
  }
  return nullptr;
}

bool Host::IsLoaded(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return FindModule(name) != nullptr;
}

std::vector<std::string> Host::LoadedModules() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& m : modules_) names.push_back(m->name);
  return names;
}

void Host::Enter(Module* m) {
  std::lock_guard lock(mutex_);
  activeStack_.push_back(m);
}

void Host::Leave(Module* m) {
  std::lock_guard lock(mutex_);
  auto it = std::find(activeStack_.rbegin(), activeStack_.rend(), m);
  if (it != activeStack_.rend()) activeStack_.erase(std::next(it).base());
}

bool Host::LoadModule(const std::string& nameOrPath, std::string* error) {
  std::string path;
  std::string name = nameOrPath;
  const bool isPath =
      nameOrPath.find('/') != std::string::npos || nameOrPath.find('\\') != std::string::npos;
  std::error_code ec;
  if (isPath) {
    path = nameOrPath;
    name = fs::path(nameOrPath).stem().string();
  } else {
    std::lock_guard lock(mutex_);
    for (const std::string& dir : moduleDirs_) {
      fs::path candidate = fs::path(dir) / ModuleFileName(nameOrPath);
      if (fs::exists(candidate, ec)) {
        path = candidate.string();
        break;
      }
    }
    if (path.empty()) {
      if (error) *error = "module " + nameOrPath + " not found";
      return false;
    }
  }
  if (IsLoaded(name)) {
    if (error) *error = "module " + name + " is already loaded";
    return false;
  }
  auto m = std::make_unique<Module>();
  m->name = name;
  m->path = path;
  m->library = OpenLibrary(path, error);
  if (m->library == nullptr) return false;
  m->linkage = static_cast<sdk::ModuleLinkageHead*>(LibrarySymbol(m->library, "Linkage"));
  m->imports = static_cast<sdk::ImportTableRecord*>(LibrarySymbol(m->library, "ImportTable"));
  m->probe = reinterpret_cast<VkProbeFn>(LibrarySymbol(m->library, "VkProbe"));
  if (m->linkage == nullptr || m->imports == nullptr) {
    if (error) *error = path + " exports no Linkage or ImportTable";
    CloseLibrary(m->library);
    return false;
  }
  // The simulator fills the import table before the module's initialisation.
  for (sdk::ImportEntry& e : m->imports->entries) {
    if (e.id == 0 && e.table == nullptr) break;
    std::vector<void*>* table = nullptr;
    switch (e.id) {
      case sdk::kTablePanels:
        table = &panels_;
        break;
      case sdk::kTableCallbacks:
        table = &callbacksTable_;
        break;
      case sdk::kTableOption:
        table = &optionTable_;
        break;
      case sdk::kTableAircraft:
        table = &aircraftTable_;
        break;
      case sdk::kTableFlight:
        table = &flightTable_;
        break;
      case sdk::kTableHostData:
        table = &hostDataTable_;
        break;
      case sdk::kTableWeather:
        table = &weatherTable_;
        break;
      default:
        break;
    }
    e.table = table != nullptr ? table->data() : nullptr;
  }
  Module* raw = m.get();
  {
    std::lock_guard lock(mutex_);
    modules_.push_back(std::move(m));
  }
  Log(name + ": loaded");
  if (raw->linkage->module_init != nullptr) {
    Enter(raw);
    raw->linkage->module_init();
    Leave(raw);
  }
  return true;
}

void Host::DropLeftovers(Module* module) {
  std::lock_guard lock(mutex_);
  auto report = [&](const std::string& what) {
    ++leftovers_;
    Log(module->name + ": left behind " + what);
  };
  for (auto it = callbacks_.begin(); it != callbacks_.end();) {
    if (it->owner == module) {
      report("callback kind " + std::to_string(it->kind));
      it = callbacks_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = keyHandlers_.begin(); it != keyHandlers_.end();) {
    if (it->owner == module) {
      report("a key-event handler");
      it = keyHandlers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = published_.begin(); it != published_.end();) {
    if (it->owner == module) {
      report("published variable " + it->name);
      it = published_.erase(it);
    } else {
      ++it;
    }
  }
}

bool Host::UnloadModule(const std::string& name, std::string* error) {
  Module* m = nullptr;
  {
    std::lock_guard lock(mutex_);
    m = FindModule(name);
  }
  if (m == nullptr) {
    if (error) *error = "module " + name + " is not loaded";
    return false;
  }
  // Panels showing its gauges close first.
  std::vector<std::string> gauges;
  {
    std::lock_guard lock(mutex_);
    for (const auto& g : open_) {
      if (g->owner == m) gauges.push_back(g->name);
    }
  }
  for (const std::string& g : gauges) CloseGaugeByName(g, nullptr);
  if (m->linkage->module_deinit != nullptr) {
    Enter(m);
    m->linkage->module_deinit();
    Leave(m);
  }
  DropLeftovers(m);
  CloseLibrary(m->library);
  Log(m->name + ": unloaded");
  std::lock_guard lock(mutex_);
  modules_.erase(
      std::find_if(modules_.begin(), modules_.end(), [&](const auto& p) { return p.get() == m; }));
  return true;
}

// ---- time -----------------------------------------------------------------------------------

double Host::SimSeconds() const {
  std::lock_guard lock(mutex_);
  return timeBase_ + static_cast<double>(timeTicks_) * kTickSeconds;
}

void Host::CallCallbacks(uint32_t kind, uintptr_t a, uintptr_t b) {
  std::vector<Callback> list;
  {
    std::lock_guard lock(mutex_);
    for (const Callback& c : callbacks_) {
      if (c.kind == kind) list.push_back(c);
    }
  }
  for (const Callback& c : list) {
    // A callback removed by an earlier one in this round is not called.
    {
      std::lock_guard lock(mutex_);
      const bool still = std::any_of(callbacks_.begin(), callbacks_.end(), [&](const Callback& x) {
        return x.kind == c.kind && x.fn == c.fn && x.owner == c.owner;
      });
      if (!still) continue;
    }
    Enter(c.owner);
    c.fn(a, b, 0, 0);
    Leave(c.owner);
  }
}

void Host::Tick(int count) {
  for (int i = 0; i < count; ++i) {
    {
      std::lock_guard lock(mutex_);
      ++totalTicks_;
      gTotalTicksForHooks = totalTicks_;
      ++timeTicks_;
      tokens_[1] = Token(1) + 1.0;
    }
    CallCallbacks(sdk::kCallbackPeriodic, 0, 0);
    CallCallbacks(sdk::kCallbackSecondary, 0, 0);
    std::vector<OpenGauge*> gauges;
    {
      std::lock_guard lock(mutex_);
      for (const auto& g : open_) gauges.push_back(g.get());
    }
    for (OpenGauge* g : gauges) Frame(*g);
  }
}

void Host::Poll(int count) {
  for (int i = 0; i < count; ++i) {
    CallCallbacks(sdk::kCallbackPeriodic, 0, 0);
    CallCallbacks(sdk::kCallbackSecondary, 0, 0);
  }
}

// ---- state ------------------------------------------------------------------------------------

double Host::Token(uint32_t id) const {
  std::lock_guard lock(mutex_);
  if (id == 604) return timeBase_ + static_cast<double>(timeTicks_) * kTickSeconds;
  auto it = tokens_.find(id);
  return it != tokens_.end() ? it->second : 0.0;
}

void Host::SetToken(uint32_t id, double value) {
  std::lock_guard lock(mutex_);
  if (id == 604) {
    timeBase_ = value;
    timeTicks_ = 0;
    return;
  }
  tokens_[id] = value;
}

double Host::AircraftVar(uint32_t id, uint32_t index) const {
  std::lock_guard lock(mutex_);
  auto it = aircraftVars_.find({id, index});
  return it != aircraftVars_.end() ? it->second : 0.0;
}

void Host::SetAircraftVar(uint32_t id, uint32_t index, double value) {
  std::lock_guard lock(mutex_);
  aircraftVars_[{id, index}] = value;
}

int Host::FindNamed(const std::string& name) const {
  for (std::size_t i = 0; i < named_.size(); ++i) {
    if (EqualNoCase(named_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

bool Host::NamedValue(const std::string& name, double* value) const {
  std::lock_guard lock(mutex_);
  const int id = FindNamed(name);
  if (id < 0) return false;
  *value = named_[static_cast<std::size_t>(id)].value;
  return true;
}

void Host::SetNamedValue(const std::string& name, double value) {
  std::lock_guard lock(mutex_);
  int id = FindNamed(name);
  if (id < 0) {
    named_.push_back({name, value});
  } else {
    named_[static_cast<std::size_t>(id)].value = value;
  }
}

const Host::Published* Host::FindPublished(const std::string& name) const {
  for (const Published& p : published_) {
    if (EqualNoCase(p.name, name)) return &p;
  }
  return nullptr;
}

bool Host::PublishedValue(const std::string& name, double* value) const {
  std::lock_guard lock(mutex_);
  const Published* p = FindPublished(name);
  if (p == nullptr || p->address == nullptr) return false;
  switch (p->type) {
    case sdk::kVarTypeUint32: {
      uint32_t v;
      std::memcpy(&v, p->address, sizeof v);
      *value = v;
      break;
    }
    case sdk::kVarTypeFloat64:
    case sdk::kVarTypeFloat64Hydro: {
      double v;
      std::memcpy(&v, p->address, sizeof v);
      *value = v;
      break;
    }
    case sdk::kVarTypePointer: {
      uintptr_t v;
      std::memcpy(&v, p->address, sizeof v);
      *value = static_cast<double>(v);
      break;
    }
    default: {
      int32_t v;
      std::memcpy(&v, p->address, sizeof v);
      *value = v;
      break;
    }
  }
  return true;
}

bool Host::SetPublishedValue(const std::string& name, double value) {
  std::lock_guard lock(mutex_);
  const Published* p = FindPublished(name);
  if (p == nullptr || p->address == nullptr) return false;
  switch (p->type) {
    case sdk::kVarTypeUint32: {
      uint32_t v = 0;
      if (!frame::CheckedTrunc(value, v)) return false;
      std::memcpy(p->address, &v, sizeof v);
      break;
    }
    case sdk::kVarTypeFloat64:
    case sdk::kVarTypeFloat64Hydro:
      std::memcpy(p->address, &value, sizeof value);
      break;
    case sdk::kVarTypePointer:
      return false;
    default: {
      int32_t v = 0;
      if (!frame::CheckedTrunc(value, v)) return false;
      std::memcpy(p->address, &v, sizeof v);
      break;
    }
  }
  return true;
}

void Host::Deliver(uint32_t id, uint32_t value, const char* from) {
  std::vector<KeyHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    KeyStat& s = keys_[id];
    ++s.count;
    s.last = value;
    if (keyLog_)
      keyLog_("key " + Hex(id) + " " + std::to_string(static_cast<int32_t>(value)) + " (" + from +
              ")");
    // The simulator's own effect of the events it knows.
    if (id == sdk::kKeyToggleHostOption) option_ = !option_;
    handlers = keyHandlers_;
  }
  for (const KeyHandler& k : handlers) {
    {
      std::lock_guard lock(mutex_);
      const bool still = std::any_of(
          keyHandlers_.begin(), keyHandlers_.end(),
          [&](const KeyHandler& x) { return x.fn == k.fn && x.userData == k.userData; });
      if (!still) continue;
    }
    Enter(k.owner);
    k.fn(id, value, k.userData);
    Leave(k.owner);
  }
}

void Host::SendKey(uint32_t id, uint32_t value) { Deliver(id, value, "simulator"); }

uint64_t Host::KeyCount(uint32_t id) const {
  std::lock_guard lock(mutex_);
  auto it = keys_.find(id);
  return it != keys_.end() ? it->second.count : 0;
}

bool Host::LastKey(uint32_t id, uint32_t* value) const {
  std::lock_guard lock(mutex_);
  auto it = keys_.find(id);
  if (it == keys_.end()) return false;
  *value = it->second.last;
  return true;
}

bool Host::Option() const {
  std::lock_guard lock(mutex_);
  return option_;
}

void Host::SetOption(bool on) {
  std::lock_guard lock(mutex_);
  option_ = on;
}

void Host::SetAircraftPresent(bool present) {
  std::lock_guard lock(mutex_);
  aircraftPresent_ = present;
}

double Host::SteeringAngle() const {
  std::lock_guard lock(mutex_);
  double v;
  std::memcpy(&v, steering_.data() + sdk::kSteeringAngleOffset, sizeof v);
  return v;
}

void Host::SetFlightPath(const std::string& path) {
  std::lock_guard lock(mutex_);
  flightPath_ = path;
}

void Host::SaveFlight(const std::string& path) {
  // The event's data: the saved flight's path, zero-terminated, at byte 4.
  std::vector<char> data(
      std::max<std::size_t>(sdk::kFlightInfoSize, sdk::kFlightInfoPathOffset + path.size() + 1), 0);
  std::memcpy(data.data() + sdk::kFlightInfoPathOffset, path.data(), path.size());
  CallCallbacks(sdk::kCallbackEvent, sdk::kEventFlightSaved,
                reinterpret_cast<uintptr_t>(data.data()));
}

// ---- data exchanger ---------------------------------------------------------------------------

namespace {

// True when some module holds the exchanger's block. Asking opens it for a moment; a block that
// this creates is nobody's, and goes again at once.
bool ExchangerHeld() {
  auto block =
      platform::SharedMemory::OpenOrCreate(frame::ExchangerBlockName(), frame::kExchangerBlockSize);
  return block != nullptr && !block->created();
}

}  // namespace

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
  auto it = busySlots_.find(slot);
  if (!busy) {
    if (it != busySlots_.end()) {
      it->second->Set();
      busySlots_.erase(it);
    }
    return true;
  }
  if (it != busySlots_.end()) return true;
  auto guard = platform::NamedEvent::OpenOrCreate(frame::ExchangerEventName(slot));
  if (guard == nullptr) {
    if (error) *error = "cannot open the guard of exchanger slot " + std::to_string(slot);
    return false;
  }
  guard->Reset();
  busySlots_[slot] = std::move(guard);
  return true;
}

// ---- gauges -----------------------------------------------------------------------------------

sdk::GaugeHeader* Host::FindGauge(const std::string& name, Module** owner) const {
  for (const auto& m : modules_) {
    for (sdk::GaugeHeader* const* g = sdk::LinkageGauges(m->linkage); *g != nullptr; ++g) {
      if ((*g)->name != nullptr && EqualNoCase((*g)->name, name)) {
        if (owner) *owner = m.get();
        return *g;
      }
    }
  }
  return nullptr;
}

sdk::GaugeHeader* Host::LookUpGauge(const std::string& name, Module** owner,
                                    std::string* error) const {
  std::lock_guard lock(mutex_);
  sdk::GaugeHeader* header = FindGauge(name, owner);
  if (header == nullptr && error != nullptr) *error = "no loaded module has a gauge " + name;
  return header;
}

bool Host::HasGauge(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return FindGauge(name, nullptr) != nullptr;
}

OpenGauge* Host::FindOpen(const std::string& name) {
  for (const auto& g : open_) {
    if (EqualNoCase(g->name, name)) return g.get();
  }
  return nullptr;
}

bool Host::OpenGaugeByName(const std::string& name, std::string* error) {
  OpenGauge* g = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (FindOpen(name) != nullptr) return true;
    Module* owner = nullptr;
    sdk::GaugeHeader* header = FindGauge(name, &owner);
    if (header == nullptr) {
      if (error) *error = "no loaded module has a gauge " + name;
      return false;
    }
    auto og = std::make_unique<OpenGauge>();
    og->name = header->name;
    og->header = header;
    og->owner = owner;
    g = og.get();
    open_.push_back(std::move(og));
  }
  if (g->header->gauge_callback != nullptr) {
    Enter(g->owner);
    g->header->gauge_callback(g->header, sdk::kServiceConnectToWindow, 0);
    Leave(g->owner);
  }
  Frame(*g);
  return true;
}

bool Host::CloseGaugeByName(const std::string& name, std::string* error) {
  std::unique_ptr<OpenGauge> g;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(open_.begin(), open_.end(),
                           [&](const auto& p) { return EqualNoCase(p->name, name); });
    if (it == open_.end()) {
      if (error) *error = "gauge " + name + " is not open";
      return false;
    }
    g = std::move(*it);
    open_.erase(it);
  }
  if (g->header->gauge_callback != nullptr) {
    Enter(g->owner);
    g->header->gauge_callback(g->header, sdk::kServicePanelClose, 0);
    Leave(g->owner);
  }
  return true;
}

namespace {

// The value an element shows: its callback's answer, or its token's value. The element's token
// record is refreshed first, so callbacks that show a token read it from the element.
double EvaluateElement(Host& host, sdk::ElementHeader* e, std::string* text) {
  auto refresh = [&](sdk::MODULE_VAR& v) {
    if (v.id == 0) return;
    v.var_old = v.var_value;
    v.var_value = host.Token(v.id);
  };
  auto valueOf = [&](sdk::MODULE_VAR& v, sdk::ElementCallback cb) {
    refresh(v);
    return cb != nullptr ? cb(e) : v.var_value;
  };
  switch (e->kind) {
    case sdk::kElementIcon: {
      auto* x = reinterpret_cast<sdk::IconElement*>(e);
      return valueOf(x->source_var, x->callback);
    }
    case sdk::kElementNeedle: {
      auto* x = reinterpret_cast<sdk::NeedleElement*>(e);
      return valueOf(x->source_var, x->callback);
    }
    case sdk::kElementString: {
      auto* x = reinterpret_cast<sdk::StringElement*>(e);
      for (auto& v : x->source_var) refresh(v);
      double r = x->callback != nullptr ? x->callback(e) : x->source_var[0].var_value;
      if (text != nullptr && x->text != nullptr && x->text_size > 0) {
        *text = std::string(x->text, strnlen(x->text, x->text_size));
      }
      return r;
    }
    case sdk::kElementSlider: {
      auto* x = reinterpret_cast<sdk::SliderElement*>(e);
      return valueOf(x->source_var_x, x->callback_x);
    }
    case sdk::kElementMoving: {
      auto* x = reinterpret_cast<sdk::MovingElement*>(e);
      return valueOf(x->source_var_x, x->callback_x);
    }
    case sdk::kElementSprite: {
      auto* x = reinterpret_cast<sdk::SpriteElement*>(e);
      return valueOf(x->source_var_x, x->callback_x);
    }
    default:
      return 0.0;
  }
}

}  // namespace

void Host::Frame(OpenGauge& g) {
  Enter(g.owner);
  if (g.header->gauge_callback != nullptr) {
    g.header->gauge_callback(g.header, sdk::kServicePreUpdate, 0);
  }
  // The simulator draws every element that is not hidden, evaluating its value.
  std::vector<std::pair<sdk::ElementHeader*, bool>> elements;
  if (g.header->elements_list != nullptr) Flatten(*g.header->elements_list, elements, false);
  for (auto& [e, hidden] : elements) {
    if (!hidden) EvaluateElement(*this, e, nullptr);
  }
  if (g.header->gauge_callback != nullptr) {
    g.header->gauge_callback(g.header, sdk::kServiceDraw, 0);
  }
  Leave(g.owner);
}

bool Host::ReadElement(const std::string& gauge, int index, ElementReading* out,
                       std::string* error) {
  Module* owner = nullptr;
  sdk::GaugeHeader* header = LookUpGauge(gauge, &owner, error);
  if (header == nullptr) return false;
  std::vector<std::pair<sdk::ElementHeader*, bool>> elements;
  if (header->elements_list != nullptr) Flatten(*header->elements_list, elements, false);
  if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) {
    if (error) *error = "gauge " + gauge + " has no element " + std::to_string(index);
    return false;
  }
  auto [e, hidden] = elements[static_cast<std::size_t>(index)];
  out->hidden = hidden;
  Enter(owner);
  out->value = EvaluateElement(*this, e, &out->text);
  Leave(owner);
  return true;
}

namespace {

struct AreaHit {
  const sdk::MouseRect* child = nullptr;
  const sdk::MouseRect* tooltip = nullptr;
};

bool Contains(const sdk::MouseRect& r, int x, int y) {
  if (r.width == 0 && r.height == 0 && r.x == 0 && r.y == 0) return true;
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

// Walks the mouse table: the child area asked for (by index or point) and the tooltip of the
// innermost enclosing parent area that has one.
AreaHit FindArea(const sdk::MouseRect* table, const AreaRef& area) {
  AreaHit hit;
  if (table == nullptr) return hit;
  struct Parent {
    const sdk::MouseRect* rect;
    const sdk::MouseRect* tooltip;
  };
  std::vector<Parent> stack;
  int childIndex = 0;
  for (const sdk::MouseRect* r = table; r->kind != sdk::kMouseEnd; ++r) {
    switch (r->kind) {
      case sdk::kMouseParent:
        stack.push_back({r, nullptr});
        if (area.isPoint && Contains(*r, area.x, area.y) && r[1].kind == sdk::kMouseTooltip) {
          if (hit.child == nullptr) hit.tooltip = &r[1];
        }
        break;
      case sdk::kMouseTooltip:
        if (!stack.empty()) stack.back().tooltip = r;
        break;
      case sdk::kMouseParentEnd:
        if (!stack.empty()) stack.pop_back();
        break;
      case sdk::kMouseChild: {
        const bool match = area.isPoint ? (hit.child == nullptr && Contains(*r, area.x, area.y))
                                        : childIndex == area.index;
        if (match) {
          hit.child = r;
          for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (it->tooltip != nullptr) {
              hit.tooltip = it->tooltip;
              break;
            }
          }
        }
        ++childIndex;
        break;
      }
      default:
        break;
    }
  }
  return hit;
}

std::string FormatTooltip(const sdk::MouseRect& t) {
  const char* text = t.tooltip_text;
  if (text == nullptr) return {};
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    // %n!format! inserts argument n with a printf format.
    const char* q = p + 1;
    int n = 0;
    while (std::isdigit(static_cast<unsigned char>(*q))) n = n * 10 + (*q++ - '0');
    if (n == 0 || *q != '!') {
      if (p[1] == '%') ++p;
      out += '%';
      continue;
    }
    const char* end = std::strchr(q + 1, '!');
    if (end == nullptr) {
      out += p;
      break;
    }
    std::string format = "%" + std::string(q + 1, end);
    const char conversion = format.empty() ? 'f' : format.back();
    std::string piece;
    if (t.tooltip_args != nullptr && static_cast<uint32_t>(n) <= t.event_id) {
      const sdk::TooltipArg& a = t.tooltip_args[n - 1];
      const double value = a.numeric_callback != nullptr
                               ? a.numeric_callback(a.source_var.var_value)
                               : a.source_var.var_value * a.scale;
      char buffer[256];
      if (conversion == 's') {
        const char* s = a.text_callback != nullptr ? a.text_callback(value) : "";
        std::snprintf(buffer, sizeof buffer, format.c_str(), s != nullptr ? s : "");
      } else if (std::strchr("dic", conversion) != nullptr) {
        int v = 0;
        frame::CheckedTrunc(value, v);
        std::snprintf(buffer, sizeof buffer, format.c_str(), v);
      } else if (std::strchr("uxX", conversion) != nullptr) {
        unsigned v = frame::TruncToWord(value);
        std::snprintf(buffer, sizeof buffer, format.c_str(), v);
      } else {
        std::snprintf(buffer, sizeof buffer, format.c_str(), value);
      }
      piece = buffer;
    }
    out += piece;
    p = end;
  }
  return out;
}

}  // namespace

bool Host::Tooltip(const std::string& gauge, const AreaRef& area, std::string* text,
                   std::string* error) {
  Module* owner = nullptr;
  sdk::GaugeHeader* header = LookUpGauge(gauge, &owner, error);
  if (header == nullptr) return false;
  AreaHit hit = FindArea(header->mouse_rect, area);
  if (hit.tooltip == nullptr) {
    if (error) *error = "no tooltip at that area of " + gauge;
    return false;
  }
  Enter(owner);
  *text = FormatTooltip(*hit.tooltip);
  Leave(owner);
  return true;
}

bool Host::Click(const std::string& gauge, const AreaRef& area, MouseEvent event,
                 std::string* error) {
  Module* owner = nullptr;
  sdk::GaugeHeader* header = LookUpGauge(gauge, &owner, error);
  if (header == nullptr) return false;
  AreaHit hit = FindArea(header->mouse_rect, area);
  if (hit.child == nullptr) {
    if (error) *error = "no such mouse area on " + gauge;
    return false;
  }
  uint32_t flag = 0;
  switch (event) {
    case MouseEvent::kLeft:
      flag = sdk::kMouseLeftSingle;
      break;
    case MouseEvent::kRight:
      flag = sdk::kMouseRightSingle;
      break;
    case MouseEvent::kRepeat:
      flag = sdk::kMouseDownRepeat;
      break;
    case MouseEvent::kRelease:
      flag = sdk::kMouseLeftRelease;
      break;
    case MouseEvent::kLeave:
      flag = sdk::kMouseLeave;
      break;
  }
  // An area hears only the events its flags ask for.
  if ((hit.child->mouse_flags & flag) == 0 || hit.child->mouse_function == nullptr) return true;
  sdk::PixPoint p{};
  if (area.isPoint) {
    p = {area.x - hit.child->x, area.y - hit.child->y};
  } else {
    p = {hit.child->width / 2, hit.child->height / 2};
  }
  Enter(owner);
  hit.child->mouse_function(&p, flag);
  Leave(owner);
  return true;
}

// ---- probes -------------------------------------------------------------------------------------

bool Host::CallProbe(const std::string& module, const std::string& name, double* value,
                     int32_t write, std::string* error) {
  Module* m = nullptr;
  {
    std::lock_guard lock(mutex_);
    m = FindModule(module);
  }
  if (m == nullptr || m->probe == nullptr) {
    if (error) *error = "module " + module + " is not loaded or has no probes";
    return false;
  }
  if (m->probe(name.c_str(), value, write) == 0) {
    if (error) *error = module + " has no value " + name;
    return false;
  }
  return true;
}

bool Host::Probe(const std::string& module, const std::string& name, double* value,
                 std::string* error) {
  return CallProbe(module, name, value, 0, error);
}

bool Host::SetProbe(const std::string& module, const std::string& name, double value,
                    std::string* error) {
  return CallProbe(module, name, &value, 1, error);
}

}  // namespace simhost
