// Module loading: finding a module's library, filling its import table, its initialisation and
// deinitialisation, and what it leaves behind at unload.
#include <algorithm>
#include <filesystem>

#include "keys.h"
#include "loader.h"
#include "module.h"
#include "panels.h"
#include "services.h"
#include "simhost/host.h"
#include "state.h"
#include "text.h"

namespace fs = std::filesystem;

namespace simhost {

// Each folder goes in front of the list, so the one added last is searched first.
void Host::AddModuleDir(const std::string& dir) {
  std::lock_guard lock(mutex_);
  moduleDirs_.insert(moduleDirs_.begin(), dir);
}

// Matches the name without regard to case and takes no lock; every caller shown holds mutex_
// around it.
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

bool Host::LoadModule(const std::string& nameOrPath, std::string* error) {
  std::string path;
  std::string name = nameOrPath;
  // A name holding either slash is a path, used as given and named by its file stem:
  // "dir/navcomplex.so" loads as module navcomplex.
  const bool isPath =
      nameOrPath.find('/') != std::string::npos || nameOrPath.find('\\') != std::string::npos;
  std::error_code ec;
  if (isPath) {
    path = nameOrPath;
    name = fs::path(nameOrPath).stem().string();
  } else {
    std::lock_guard lock(mutex_);
    // The first folder in order that holds the file wins; an error from exists counts as the file
    // being absent.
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
  // The duplicate check compares names without case and takes its own lock, so none is held here.
  if (IsLoaded(name)) {
    if (error) *error = "module " + name + " is already loaded";
    return false;
  }
  auto m = std::make_unique<Module>();
  m->name = name;
  m->path = path;
  m->library = OpenLibrary(path, error);
  if (m->library == nullptr) return false;
  // The system hands back the instance it already has for a file it has loaded (by another
  // name, a link or another spelling of its path): two modules would share its globals and its
  // initialisation would run twice, so that is refused.
  {
    std::lock_guard lock(mutex_);
    for (const auto& loaded : modules_) {
      if (loaded->library == m->library) {
        if (error) {
          *error = path + " is the library already loaded as module " + loaded->name +
                   " (one library loads once)";
        }
        CloseLibrary(m->library);
        return false;
      }
    }
  }
  // VkProbe is optional and may stay null; only Linkage and ImportTable are required.
  m->linkage = static_cast<sdk::ModuleLinkageHead*>(LibrarySymbol(m->library, "Linkage"));
  m->imports = static_cast<sdk::ImportTableRecord*>(LibrarySymbol(m->library, "ImportTable"));
  m->probe = reinterpret_cast<ProbeFunction>(LibrarySymbol(m->library, "VkProbe"));
  if (m->linkage == nullptr || m->imports == nullptr) {
    if (error) *error = path + " exports no Linkage or ImportTable";
    CloseLibrary(m->library);
    return false;
  }
  // The import table is filled before the module is listed and before module_init runs, so init
  // already sees its imports.
  services_->FillImports(*m->imports);
  Module* raw = m.get();
  {
    std::lock_guard lock(mutex_);
    modules_.push_back(std::move(m));
  }
  Log(name + ": loaded");
  // module_init runs with no lock held, between Enter and Leave, as every call into a module here
  // does; raw stays valid because modules_ now owns the Module.
  if (raw->linkage->module_init != nullptr) {
    Enter(raw);
    raw->linkage->module_init();
    Leave(raw);
  }
  return true;
}

// Counts into leftovers_ and logs one line for each thing the module still had registered after
// its deinit: every callback kind, key-event handler, published variable and sound or sound
// device.
void Host::DropLeftovers(Module* module) {
  std::lock_guard lock(mutex_);
  auto report = [&](const std::string& what) {
    ++leftovers_;
    Log(module->name + ": left behind " + what);
  };
  for (uint32_t kind : DropCallbacksOf(module)) report("callback kind " + std::to_string(kind));
  for (int n = keys_->DropHandlersOf(module); n > 0; --n) report("a key-event handler");
  for (const std::string& name : state_->WithdrawAllOf(module)) {
    report("published variable " + name);
  }
  for (int n = DropSoundsOf(module); n > 0; --n) report("a sound or sound device");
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
  // CloseGaugeByName takes the lock itself and calls the gauge's callback, so it runs here with
  // the lock released.
  for (const std::string& g : gauges) CloseGaugeByName(g, nullptr);
  if (m->linkage->module_deinit != nullptr) {
    Enter(m);
    m->linkage->module_deinit();
    Leave(m);
  }
  // Leftovers are withdrawn before CloseLibrary, so none of the module's callbacks, handlers or
  // variables stays registered once its code is unloaded.
  DropLeftovers(m);
  CloseLibrary(m->library);
  Log(m->name + ": unloaded");
  std::lock_guard lock(mutex_);
  // Erasing destroys the Module, which is why the log line above uses m->name first; m dangles
  // after this.
  std::erase_if(modules_, [&](const auto& p) { return p.get() == m; });
  return true;
}

}  // namespace simhost
