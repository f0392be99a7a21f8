/*
 * Holds the simulator's variables for SimState and gives the Host's locked access to them. Token
 * ids below kDirectTokens live in an atomic table and higher ids in a map. Simulation time is kept
 * as a base plus a tick count, and the clock of day moves on every 18 ticks. Published variables
 * sit in a vector with a case-blind index. A version count moves on at each publication or
 * withdrawal, and the per-address caches of module lookups compare against it. Each Host method
 * takes mutex_ and forwards to state_.
 */
#include "state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/convert.h"
#include "module.h"
#include "sdk/panels.h"
#include "simhost/host.h"
#include "text.h"

namespace simhost {

namespace {
constexpr uint32_t kTickCounterToken = 1;

// A unit name's letters in lower case (the names are ASCII).
int FoldAscii(char c) {
  // The cast to unsigned char keeps bytes above 127 positive, so they come back unchanged.
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}
}  // namespace

// ---- SimState -----------------------------------------------------------------------------------

double SimState::Token(uint32_t id) const {
  // Time is never read from directTokens_: SetToken for 604 never stores there, so anything in
  // that slot is ignored.
  if (id == kSimTimeToken) return SimSeconds();
  if (id < kDirectTokens) return directTokens_[id].load(std::memory_order_relaxed);
  auto it = otherTokens_.find(id);
  // find rather than operator[], so reading an unknown id adds no entry and Token stays const.
  return it != otherTokens_.end() ? it->second : 0.0;
}

void SimState::StoreToken(uint32_t id, double value) {
  if (id < kDirectTokens) {
    directTokens_[id].store(value, std::memory_order_relaxed);
  } else {
    otherTokens_[id] = value;
  }
}

void SimState::SetToken(uint32_t id, double value) {
  if (id == kSimTimeToken) {
    timeBase_ = value;
    timeTicks_ = 0;
    return;
  }
  // Setting the clock starts its second afresh.
  if (id >= 3 && id <= 5) clockTicks_ = 0;
  StoreToken(id, value);
}

std::vector<uint32_t> SimState::TokensRead() const {
  std::vector<uint32_t> ids;
  for (uint32_t id = 0; id < kDirectTokens; ++id) {
    // Id N is bit N % 64 of word N / 64; for example, id 130 is bit 2 of word 2. The set holds
    // only ids of at least 2048, so the whole list stays ascending.
    if ((tokensRead_[id / 64].load(std::memory_order_relaxed) >> (id % 64)) & 1) ids.push_back(id);
  }
  ids.insert(ids.end(), otherTokensRead_.begin(), otherTokensRead_.end());
  return ids;
}

void SimState::AdvanceTick() {
  ++timeTicks_;
  // The counter is read back and stored, so a value a scenario set goes on counting from there.
  StoreToken(kTickCounterToken, Token(kTickCounterToken) + 1.0);
}

void SimState::StartClock(double hour, double minute, double second) {
  StoreToken(3, hour);
  StoreToken(4, minute);
  StoreToken(5, second);
  clockTicks_ = 0;
  clockRunning_ = true;
}

void SimState::AdvanceClock() {
  // The pre-increment returns on ticks 1 to 17; the 18th resets the count and moves the second on.
  if (!clockRunning_ || ++clockTicks_ < 18) return;
  clockTicks_ = 0;
  // Tokens a scenario set to a fraction or out of range count from their whole part, kept in
  // range.
  auto whole = [&](uint32_t id, int64_t modulus) {
    const double v = Token(id);
    if (!std::isfinite(v)) return int64_t{0};
    // Worked numbers: 25.7 truncates to 25, and fmod by 24 gives hour 1. Then -1 stays -1 under
    // fmod, and adding 24 gives 23. NaN or infinity counts as 0.
    const auto n = static_cast<int64_t>(std::fmod(std::trunc(v), static_cast<double>(modulus)));
    return n < 0 ? n + modulus : n;
  };
  // For example, 23:59:59 is 86399 seconds; adding 1 gives 86400, and the modulus wraps it to
  // 0:00:00.
  int64_t seconds = whole(3, 24) * 3600 + whole(4, 60) * 60 + whole(5, 60) + 1;
  seconds %= 86400;
  StoreToken(3, static_cast<double>(seconds / 3600));
  StoreToken(4, static_cast<double>(seconds / 60 % 60));
  StoreToken(5, static_cast<double>(seconds % 60));
}

double SimState::SimSeconds() const {
  return timeBase_ + static_cast<double>(timeTicks_) * kTickSeconds;
}

double SimState::AircraftVar(uint32_t id, uint32_t index) const {
  auto it = aircraftVars_.find(AircraftVarKey(id, index));
  return it != aircraftVars_.end() ? it->second.value : 0.0;
}

double SimState::AircraftVarIn(uint32_t id, uint32_t index, int32_t unitsCode) const {
  auto it = aircraftVars_.find(AircraftVarKey(id, index));
  if (it == aircraftVars_.end()) return 0.0;
  const AircraftVarEntry& e = it->second;
  // An entry with unit code 0 answers every code. A variable tied to code 2 reads its value for
  // code 2 and 0 for code 3.
  return e.unitsCode != 0 && e.unitsCode != unitsCode ? 0.0 : e.value;
}

void SimState::SetAircraftVarUnits(uint32_t id, uint32_t index, int32_t unitsCode) {
  if (unitsCode == 0) {
    // Every unit: a variable never set needs no entry for it.
    if (auto it = aircraftVars_.find(AircraftVarKey(id, index)); it != aircraftVars_.end()) {
      it->second.unitsCode = 0;
    }
  } else {
    // operator[] makes the entry when the variable was never set, so it then reads 0 in that unit.
    aircraftVars_[AircraftVarKey(id, index)].unitsCode = unitsCode;
  }
}

void SimState::SetAircraftVar(uint32_t id, uint32_t index, double value) {
  aircraftVars_[AircraftVarKey(id, index)].value = value;
}

// The simulator's names are ASCII. The hash folds case by setting bit 5 of every byte, eight
// bytes at a time (a few other characters fold together too, which only makes them share a
// bucket); the comparison folds exactly, after the common case of the same spelling.
std::size_t SimState::NoCaseHash::operator()(std::string_view name) const {
  constexpr uint64_t kFold = 0x2020202020202020ull;
  // The 64-bit FNV offset basis mixed with the length, then an FNV prime multiply per eight-byte
  // word with a shift to spread high bits down.
  uint64_t hash = 14695981039346656037ull ^ name.size();
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, name.data() + i, sizeof word);
    hash = (hash ^ (word | kFold)) * 0x100000001B3ull;
    hash ^= hash >> 29;
  }
  uint64_t tail = 0;
  // The tail is zero-filled first, so a name whose length is a multiple of 8, or an empty name,
  // still mixes one folded word.
  if (i < name.size()) std::memcpy(&tail, name.data() + i, name.size() - i);
  hash = (hash ^ (tail | kFold)) * 0x100000001B3ull;
  hash ^= hash >> 32;
  return static_cast<std::size_t>(hash);
}

bool SimState::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  // Two empty names are equal; an identical spelling skips the case-folding compare.
  if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  return EqualNoCase(a, b);
}

int SimState::FindNamed(std::string_view name) const {
  auto it = namedIndex_.find(name);
  return it != namedIndex_.end() ? static_cast<int>(it->second) : -1;
}

void SimState::NamedValues::Add() {
  const uint64_t id = count_.load(std::memory_order_relaxed);
  const uint64_t q = id / kFirstBlock + 1;
  const int k = std::bit_width(q) - 1;
  // Block k starts at id 256 * (2^k - 1). Id 256 gives q = 2 and k = 1, the first id of block 1,
  // which holds 512 values for ids 256 to 767. Id 768 gives k = 2.
  if (id == kFirstBlock * ((uint64_t{1} << k) - 1)) {
    // The first id of block k: the block is made (its values at 0) before any id in it counts.
    blocks_[k] = std::make_unique<std::atomic<double>[]>(kFirstBlock << k);
    if (k == 0) first_ = blocks_[0].get();
  }
  // The release store pairs with the acquire load in Find, so a lock-free reader sees the block
  // before it sees the count that covers it.
  count_.store(static_cast<uint32_t>(id + 1), std::memory_order_release);
}

int SimState::RegisterNamed(std::string_view name) {
  const int id = FindNamed(name);
  if (id >= 0) return id;
  // The size is read before Add, so it is the id that Add creates.
  const uint32_t newId = namedValues_.size();
  namedValues_.Add();
  namedIndex_.emplace(std::string(name), newId);
  return static_cast<int>(newId);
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

void SimState::IndexPublished() {
  // Erasing shifts every later position, so the whole index is rebuilt.
  publishedIndex_.clear();
  for (std::size_t i = 0; i < published_.size(); ++i) {
    publishedIndex_.emplace(published_[i].name, i);
  }
}

bool SimState::Publish(std::string_view name, void* address, uint32_t type, Module* owner) {
  auto it = publishedIndex_.find(name);
  if (it != publishedIndex_.end()) {
    // Republished: the entry keeps its place and takes the name as now written.
    published_[it->second] = {std::string(name), address, type, owner};
    return false;
  }
  // A new name: what was found absent may be found now (and the entries may have moved).
  ++publishedVersion_;
  published_.push_back({std::string(name), address, type, owner});
  publishedIndex_.emplace(std::string(name), published_.size() - 1);
  return true;
}

bool SimState::Withdraw(std::string_view name, Published* withdrawn) {
  auto it = publishedIndex_.find(name);
  if (it == publishedIndex_.end()) return false;
  const std::size_t i = it->second;
  if (withdrawn != nullptr) *withdrawn = published_[i];
  // The erase keeps the order of the remaining entries.
  published_.erase(published_.begin() + static_cast<std::ptrdiff_t>(i));
  ++publishedVersion_;
  IndexPublished();
  return true;
}

const SimState::Published* SimState::FindPublished(std::string_view name) const {
  auto it = publishedIndex_.find(name);
  return it != publishedIndex_.end() ? &published_[it->second] : nullptr;
}

SimState::FoundName& SimState::FoundEntryFor(const char* name) {
  // The mask needs the table size to be a power of two.
  const std::size_t mask = foundNames_.size() - 1;
  std::size_t i = FoundSlotOf(name, mask);
  // Linear probing always ends, because the table is never more than half full, so a free entry
  // exists.
  for (;; i = (i + 1) & mask) {
    FoundName& f = foundNames_[i];
    if (f.address == name) return f;
    if (f.address == nullptr) break;
  }
  // With 256 entries, the 128th name fits, since 128 * 2 is not above 256. The 129th gives 258,
  // and the table grows to 512.
  if ((foundCount_ + 1) * 2 > foundNames_.size()) {
    // Full enough: a larger table with the same entries, or past the limit an empty one.
    std::vector<FoundName> old;
    old.swap(foundNames_);
    // Past kMaxFoundNames, the size stays and the old entries are dropped, so the table restarts
    // empty.
    const std::size_t size = old.size() * 2 <= kMaxFoundNames ? old.size() * 2 : old.size();
    foundNames_.resize(size);
    foundCount_ = 0;
    if (size != old.size()) {
      for (FoundName& o : old) {
        // Reinsertion cannot trigger another growth: at most half the old size goes into a table
        // twice as large.
        if (o.address != nullptr) FoundEntryFor(o.address) = std::move(o);
      }
    }
    return FoundEntryFor(name);
  }
  ++foundCount_;
  foundNames_[i].address = name;
  return foundNames_[i];
}

const SimState::Published* SimState::FindPublishedAgain(const char* name) {
  FoundName& f = FoundEntryFor(name);
  // The text is kept so that a later strcmp notices different text at the same address.
  f.text = name;
  f.version = publishedVersion_;
  f.found = FindPublished(f.text);
  return f.found;
}

bool SimState::PublishedValue(std::string_view name, double* value) const {
  const Published* p = FindPublished(name);
  return p != nullptr && ReadPublished(*p, value);
}

bool SimState::ReadPublished(const Published& published, double* value) {
  if (published.address == nullptr) return false;
  *value = ReadPublishedValue(published);
  return true;
}

bool SimState::SetPublishedValue(std::string_view name, double value) {
  const Published* p = FindPublished(name);
  if (p == nullptr || p->address == nullptr) return false;
  switch (p->type) {
    case sdk::kVarTypeUint32: {
      uint32_t v = 0;
      // When frame::CheckedTrunc refuses the value, nothing is written and the call reports false.
      if (!frame::CheckedTrunc(value, v)) return false;
      std::memcpy(p->address, &v, sizeof v);
      break;
    }
    case sdk::kVarTypeFloat64:
    case sdk::kVarTypeFloat64Hydro:
      std::memcpy(p->address, &value, sizeof value);
      break;
    // Pointer variables, such as the scenario's handlers, are not writable by value.
    case sdk::kVarTypePointer:
      return false;
    // Every other type is written as a 32-bit signed integer.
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
      // erase returns the next entry, so nothing is skipped.
      it = published_.erase(it);
    } else {
      ++it;
    }
  }
  // When nothing was withdrawn, the version stays, and the modules' kept lookups keep answering.
  if (!names.empty()) {
    ++publishedVersion_;
    IndexPublished();
  }
  return names;
}

int32_t SimState::UnitsCode(std::string_view units) {
  auto it = units_.find(units);
  if (it != units_.end()) return it->second;
  std::string key(units);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char c) { return static_cast<char>(FoldAscii(c)); });
  // Codes start at 1, which leaves 0 for "every unit"; for example, the first unit name gets 1 and
  // the next new one 2.
  const int32_t code = static_cast<int32_t>(units_.size()) + 1;
  units_.emplace(std::move(key), code);
  return code;
}

int32_t SimState::UnitsCodeFor(const char* units) {
  const auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(units));
  // The top four bits of a multiplicative hash of the address pick one of 16 slots. A colliding
  // address simply takes the slot over.
  FoundUnits& f = foundUnits_[(key * 0x9E3779B97F4A7C15ull) >> 60];
  // The strcmp catches different text at a reused address.
  if (f.address == units && std::strcmp(units, f.text.c_str()) == 0) return f.code;
  f.address = units;
  f.text = units;
  f.code = UnitsCode(f.text);
  return f.code;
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

std::vector<uint32_t> Host::TokensRead() const {
  std::lock_guard lock(mutex_);
  return state_->TokensRead();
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
  // An empty unit sets code 0, so the variable answers in every unit. The value is set first, so
  // an entry exists for code 0 to clear.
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

std::vector<Host::PublishedVariable> Host::PublishedVariables() const {
  std::lock_guard lock(mutex_);
  std::vector<PublishedVariable> all;
  for (const SimState::Published& p : state_->AllPublished()) {
    // Variables the scenario published have no owner and report an empty module name.
    all.push_back({p.name, p.type, p.owner != nullptr ? p.owner->name : std::string()});
  }
  return all;
}

}  // namespace simhost
