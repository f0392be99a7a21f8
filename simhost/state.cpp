#include "state.h"

#include <algorithm>
#include <cstring>

#include "frame/convert.h"
#include "sdk/panels.h"
#include "simhost/host.h"
#include "text.h"

namespace simhost {

namespace {
constexpr uint32_t kTickCounterToken = 1;
constexpr uint32_t kSimTimeToken = 604;
}  // namespace

// ---- SimState -----------------------------------------------------------------------------------

double SimState::Token(uint32_t id) const {
  if (id == kSimTimeToken) return SimSeconds();
  auto it = tokens_.find(id);
  return it != tokens_.end() ? it->second : 0.0;
}

void SimState::SetToken(uint32_t id, double value) {
  if (id == kSimTimeToken) {
    timeBase_ = value;
    timeTicks_ = 0;
    return;
  }
  tokens_[id] = value;
}

void SimState::AdvanceTick() {
  ++timeTicks_;
  tokens_[kTickCounterToken] = Token(kTickCounterToken) + 1.0;
}

double SimState::SimSeconds() const {
  return timeBase_ + static_cast<double>(timeTicks_) * kTickSeconds;
}

double SimState::AircraftVar(uint32_t id, uint32_t index) const {
  auto it = aircraftVars_.find({id, index});
  return it != aircraftVars_.end() ? it->second : 0.0;
}

double SimState::AircraftVarIn(uint32_t id, uint32_t index, int32_t unitsCode) const {
  auto only = aircraftVarUnits_.find({id, index});
  if (only != aircraftVarUnits_.end() && only->second != unitsCode) return 0.0;
  return AircraftVar(id, index);
}

void SimState::SetAircraftVarUnits(uint32_t id, uint32_t index, int32_t unitsCode) {
  if (unitsCode == 0) {
    aircraftVarUnits_.erase({id, index});
  } else {
    aircraftVarUnits_[{id, index}] = unitsCode;
  }
}

void SimState::SetAircraftVar(uint32_t id, uint32_t index, double value) {
  aircraftVars_[{id, index}] = value;
}

int SimState::FindNamed(std::string_view name) const {
  for (std::size_t i = 0; i < named_.size(); ++i) {
    if (EqualNoCase(named_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

int SimState::RegisterNamed(std::string_view name) {
  const int id = FindNamed(name);
  if (id >= 0) return id;
  named_.push_back({std::string(name), 0.0});
  return static_cast<int>(named_.size() - 1);
}

double SimState::NamedById(int id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= named_.size()) return 0.0;
  return named_[static_cast<std::size_t>(id)].value;
}

void SimState::SetNamedById(int id, double value) {
  if (id < 0 || static_cast<std::size_t>(id) >= named_.size()) return;
  named_[static_cast<std::size_t>(id)].value = value;
}

bool SimState::NamedValue(std::string_view name, double* value) const {
  const int id = FindNamed(name);
  if (id < 0) return false;
  *value = NamedById(id);
  return true;
}

void SimState::SetNamedValue(std::string_view name, double value) {
  SetNamedById(RegisterNamed(name), value);
}

bool SimState::Publish(std::string_view name, void* address, uint32_t type, Module* owner) {
  for (Published& p : published_) {
    if (EqualNoCase(p.name, name)) {
      p = {std::string(name), address, type, owner};
      return false;
    }
  }
  published_.push_back({std::string(name), address, type, owner});
  return true;
}

bool SimState::Withdraw(std::string_view name, Published* withdrawn) {
  auto it = std::find_if(published_.begin(), published_.end(),
                         [&](const Published& p) { return EqualNoCase(p.name, name); });
  if (it == published_.end()) return false;
  if (withdrawn != nullptr) *withdrawn = *it;
  published_.erase(it);
  return true;
}

const SimState::Published* SimState::FindPublished(std::string_view name) const {
  for (const Published& p : published_) {
    if (EqualNoCase(p.name, name)) return &p;
  }
  return nullptr;
}

bool SimState::PublishedValue(std::string_view name, double* value) const {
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

bool SimState::SetPublishedValue(std::string_view name, double value) {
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

std::vector<std::string> SimState::WithdrawAllOf(const Module* owner) {
  std::vector<std::string> names;
  for (auto it = published_.begin(); it != published_.end();) {
    if (it->owner == owner) {
      names.push_back(it->name);
      it = published_.erase(it);
    } else {
      ++it;
    }
  }
  return names;
}

int32_t SimState::UnitsCode(std::string_view units) {
  std::string key(units);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto it = units_.find(key);
  if (it != units_.end()) return it->second;
  const int32_t code = static_cast<int32_t>(units_.size()) + 1;
  units_[key] = code;
  return code;
}

// ---- Host: the simulator's variables ------------------------------------------------------------

double Host::SimSeconds() const {
  std::lock_guard lock(mutex_);
  return state_->SimSeconds();
}

double Host::Token(uint32_t id) const {
  std::lock_guard lock(mutex_);
  return state_->Token(id);
}

void Host::SetToken(uint32_t id, double value) {
  std::lock_guard lock(mutex_);
  state_->SetToken(id, value);
}

double Host::AircraftVar(uint32_t id, uint32_t index) const {
  std::lock_guard lock(mutex_);
  return state_->AircraftVar(id, index);
}

void Host::SetAircraftVar(uint32_t id, uint32_t index, double value, const std::string& units) {
  std::lock_guard lock(mutex_);
  state_->SetAircraftVar(id, index, value);
  state_->SetAircraftVarUnits(id, index, units.empty() ? 0 : state_->UnitsCode(units));
}

bool Host::NamedValue(const std::string& name, double* value) const {
  std::lock_guard lock(mutex_);
  return state_->NamedValue(name, value);
}

void Host::SetNamedValue(const std::string& name, double value) {
  std::lock_guard lock(mutex_);
  state_->SetNamedValue(name, value);
}

bool Host::PublishedValue(const std::string& name, double* value) const {
  std::lock_guard lock(mutex_);
  return state_->PublishedValue(name, value);
}

bool Host::SetPublishedValue(const std::string& name, double value) {
  std::lock_guard lock(mutex_);
  return state_->SetPublishedValue(name, value);
}

}  // namespace simhost
