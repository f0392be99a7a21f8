// The simulator's variables: token variables (token 1 the 18 Hz tick counter, token 604
// simulation seconds, the rest by id), aircraft variables by id and index, named variables,
// variables that modules publish by name, and the units table.
//
// State only: every member runs with the host's lock held and never calls a module.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/panels.h"

namespace simhost {

struct Module;

inline constexpr double kTickSeconds = 1.0 / 18.0;
inline constexpr uint32_t kSimTimeToken = 604;
inline constexpr uint32_t kDirectTokens = 2048;

class SimState {
 public:
  struct Published {
    std::string name;
    void* address = nullptr;
    uint32_t type = 0;
    Module* owner = nullptr;
  };
  const std::vector<Published>& AllPublished() const { return published_; }

  // ---- tokens and time -----------------------------------------------------------------------
  double Token(uint32_t id) const;
  // Token(id) for an id that IsLockFreeToken, read inline.
  double LockFreeToken(uint32_t id) const {
    return directTokens_[id].load(std::memory_order_relaxed);
  }
  // Whether Token(id) may be called without the host's lock, beside writers on other threads: the
  // ids the simulator defines are held in atomics (the modules' threads read them while the
  // simulator's thread moves them on); simulation time and other ids are not.
  static bool IsLockFreeToken(uint32_t id) { return id < kDirectTokens && id != kSimTimeToken; }
  // Token 604 sets simulation time: the clock restarts from that value.
  void SetToken(uint32_t id, double value);
  // One tick: token 1 + 1 and simulation time + 1/18 s.
  void AdvanceTick();
  // Notes that a module read the token (looked it up or initialised it), so that a test can drive
  // every token the modules read. Ids below kDirectTokens may be noted without the host's lock;
  // others only with it held.
  void NoteTokenRead(uint32_t id) {
    if (id >= kDirectTokens) {
      otherTokensRead_.insert(id);
      return;
    }
    std::atomic<uint64_t>& word = tokensRead_[id / 64];
    const uint64_t bit = uint64_t{1} << (id % 64);
    if ((word.load(std::memory_order_relaxed) & bit) == 0) {
      word.fetch_or(bit, std::memory_order_relaxed);
    }
  }
  // The ids noted so far, ascending.
  std::vector<uint32_t> TokensRead() const;
  double SimSeconds() const;
  // The simulator's clock of day, tokens 3 (hour), 4 (minute) and 5 (second), whole numbers. It
  // stands (at what the tokens hold) until StartClock sets and starts it; from then on every 18th
  // tick of running simulation time moves the second on, carrying into the minute and the hour
  // (24 wraps to 0).
  void StartClock(double hour, double minute, double second);
  void AdvanceClock();

  double AircraftVar(uint32_t id, uint32_t index) const;
  void SetAircraftVar(uint32_t id, uint32_t index, double value);
  // The variable as read in the units of that code: a variable set in one unit only
  // (SetAircraftVarUnits) reads 0 in any other.
  double AircraftVarIn(uint32_t id, uint32_t index, int32_t unitsCode) const;
  // The only unit the variable answers in (0: every unit).
  void SetAircraftVarUnits(uint32_t id, uint32_t index, int32_t unitsCode);

  // ---- named variables: ids are indexes in creation order --------------------------------------
  int FindNamed(std::string_view name) const;  // -1 when none
  int RegisterNamed(std::string_view name);    // the existing id, or a new variable at 0
  // 0 for an unknown id. NamedById and SetNamedById may also be called without the host's lock,
  // beside RegisterNamed on another thread: the modules read and set named variables by id every
  // tick (see NamedValues).
  double NamedById(int id) const {
    const std::atomic<double>* v = namedValues_.Find(static_cast<uint32_t>(id));
    return v != nullptr ? v->load(std::memory_order_acquire) : 0.0;
  }
  // Ignored for an unknown id.
  void SetNamedById(int id, double value) {
    std::atomic<double>* v = namedValues_.Find(static_cast<uint32_t>(id));
    if (v != nullptr) v->store(value, std::memory_order_release);
  }
  bool NamedValue(std::string_view name, double* value) const;
  void SetNamedValue(std::string_view name, double value);  // creates it when missing

  // ---- variables published by name -------------------------------------------------------------
  // Publishes (or republishes) a variable; true when the name is new.
  bool Publish(std::string_view name, void* address, uint32_t type, Module* owner);
  // Withdraws it; false when nothing of that name is published. *withdrawn gets what it was.
  bool Withdraw(std::string_view name, Published* withdrawn);
  const Published* FindPublished(std::string_view name) const;
  // FindPublished for a module's C string. Modules ask for the same names from the same
  // addresses every tick: what a name at an address found is kept, and answers again while
  // nothing was published or withdrawn since and the text there still reads the same.
  const Published* FindPublishedFor(const char* name) {
    const FoundName* f = KeptFoundName(name);
    if (f != nullptr && f->version == publishedVersion_ &&
        std::strcmp(name, f->text.c_str()) == 0) {
      return f->found;
    }
    return FindPublishedAgain(name);
  }
  // Read or written with the published type; false when not published or not writable.
  bool PublishedValue(std::string_view name, double* value) const;
  static bool ReadPublished(const Published& published, double* value);
  // ReadPublished of a published entry with an address, as the modules' lookups read them.
  static double ReadPublishedValue(const Published& published) {
    switch (published.type) {
      case sdk::kVarTypeUint32: {
        uint32_t v;
        std::memcpy(&v, published.address, sizeof v);
        return v;
      }
      case sdk::kVarTypeFloat64:
      case sdk::kVarTypeFloat64Hydro: {
        double v;
        std::memcpy(&v, published.address, sizeof v);
        return v;
      }
      case sdk::kVarTypePointer: {
        uintptr_t v;
        std::memcpy(&v, published.address, sizeof v);
        return static_cast<double>(v);
      }
      default: {
        int32_t v;
        std::memcpy(&v, published.address, sizeof v);
        return v;
      }
    }
  }
  bool SetPublishedValue(std::string_view name, double value);
  // Withdraws everything the module published; the names withdrawn.
  std::vector<std::string> WithdrawAllOf(const Module* owner);

  // The code of a unit name (case does not matter); a new name gets the next code.
  int32_t UnitsCode(std::string_view units);
  // UnitsCode for a module's C string: a name's code never changes, so what the text at an
  // address had is kept and answers again while the text there reads the same.
  int32_t UnitsCodeFor(const char* units);

 private:
  // The values of the named variables by id, in blocks that never move once made: block k holds
  // kFirstBlock << k values, for the ids from kFirstBlock * (2^k - 1) on. Only the holder of the
  // host's lock adds a value (a new one reads 0); the count of values is published after the
  // value and its block, so a reader without the lock that finds an id below the count finds its
  // value there.
  class NamedValues {
   public:
    NamedValues() = default;
    NamedValues(const NamedValues&) = delete;
    NamedValues& operator=(const NamedValues&) = delete;
    std::atomic<double>* Find(uint32_t id) const {
      if (id >= count_.load(std::memory_order_acquire)) return nullptr;
      if (id < kFirstBlock) return first_ + id;
      const uint64_t q = uint64_t{id} / kFirstBlock + 1;  // 2^k <= q < 2^(k+1) in block k
      const int k = std::bit_width(q) - 1;
      return &blocks_[k][id - kFirstBlock * ((uint64_t{1} << k) - 1)];
    }
    uint32_t size() const { return count_.load(std::memory_order_relaxed); }
    // A new value at 0, with the next id.
    void Add();

   private:
    static constexpr uint64_t kFirstBlock = 256;
    static constexpr int kBlocks = 25;  // past 2^32 ids
    std::atomic<double>* first_ = nullptr;
    std::unique_ptr<std::atomic<double>[]> blocks_[kBlocks];
    std::atomic<uint32_t> count_{0};
  };
  // Names hash and compare without regard to case, as the simulator finds them; a lookup by
  // string_view needs no copy of the name.
  struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
  };
  struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual>;
  struct FoundName {
    const char* address = nullptr;  // null: a free entry
    std::string text;
    uint64_t version = 0;
    const Published* found = nullptr;
  };
  // The entry kept for a name's address, found by open addressing (a new one when none is).
  FoundName& FoundEntryFor(const char* name);
  static std::size_t FoundSlotOf(const char* name, std::size_t mask) {
    // The top bits of a multiplicative hash pick the first entry to look at.
    const auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(name));
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
  }
  // The entry kept for a name's address; null when there is none.
  const FoundName* KeptFoundName(const char* name) const {
    const std::size_t mask = foundNames_.size() - 1;
    for (std::size_t i = FoundSlotOf(name, mask);; i = (i + 1) & mask) {
      const FoundName& f = foundNames_[i];
      if (f.address == name) return &f;
      if (f.address == nullptr) return nullptr;
    }
  }
  // FindPublishedFor when what was kept for the address does not answer: the name is looked up
  // and kept for its address.
  [[gnu::noinline]] const Published* FindPublishedAgain(const char* name);

  void IndexPublished();

  void StoreToken(uint32_t id, double value);
  // Token values by id: the ids the simulator defines (below kDirectTokens) in a table read
  // without a search, as the modules read hundreds of them every tick; any other id a scenario
  // sets in a map. A token never set reads 0.
  std::atomic<double> directTokens_[kDirectTokens]{};
  std::map<uint32_t, double> otherTokens_;
  std::atomic<uint64_t> tokensRead_[kDirectTokens / 64]{};
  std::set<uint32_t> otherTokensRead_;
  // Simulation time (token 604) as a base plus ticks since the base was set, so it does not
  // drift.
  double timeBase_ = 0.0;
  uint64_t timeTicks_ = 0;
  uint32_t clockTicks_ = 0;  // ticks into the clock's current second, 0..17
  bool clockRunning_ = false;
  // An aircraft variable's value and the only unit it answers in (0: every unit), found with one
  // look-up; a variable never set reads 0 in every unit.
  struct AircraftVarEntry {
    double value = 0.0;
    int32_t unitsCode = 0;
  };
  // By the id in the high half of the key and the index in the low.
  static uint64_t AircraftVarKey(uint32_t id, uint32_t index) {
    return (uint64_t{id} << 32) | index;
  }
  std::unordered_map<uint64_t, AircraftVarEntry> aircraftVars_;
  NamedValues namedValues_;  // by id
  NameIndex namedIndex_;     // name -> id
  // In publication order (withdrawals are reported in it), with the index of each name.
  std::vector<Published> published_;
  NameIndex publishedIndex_;
  uint64_t publishedVersion_ = 1;  // moves on whenever a name is published or withdrawn
  // What names at the modules' addresses found, by the address: open addressing in a table of a
  // power of two that is never more than half full. The modules ask from a few fixed addresses;
  // a table that would grow past kMaxFoundNames entries starts again empty.
  static constexpr std::size_t kMaxFoundNames = 4096;
  std::vector<FoundName> foundNames_ = std::vector<FoundName>(256);
  std::size_t foundCount_ = 0;
  struct FoundUnits {
    const char* address = nullptr;
    std::string text;
    int32_t code = 0;
  };
  std::array<FoundUnits, 16> foundUnits_;  // by the name's address
  // Unit names (in lower case) and their codes.
  std::unordered_map<std::string, int32_t, NoCaseHash, NoCaseEqual> units_;
};

}  // namespace simhost
