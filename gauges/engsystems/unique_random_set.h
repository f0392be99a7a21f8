// A set of distinct random numbers in a range: the module draws the order in which the engines
// are picked from one (EngineOrderSet). The generator is the module's own, seeded by the rule
// below and giving 0..32767, so every build of the module draws the same numbers.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

// The generator: the classic linear congruential one with a 15-bit output.
class RandomSequence {
 public:
  explicit RandomSequence(uint32_t seed) : state_(seed) {}
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

// The seed a fill uses: (simulation seconds truncated, as an unsigned 32-bit number, mod 3) x
// 10922 + 5961. A time that is not a number counts as 0.
uint32_t RandomSeedFor(double simSeconds);

class UniqueRandomSet {
 public:
  // A request for 0 entries makes 1. The entries are filled at once (with the seed of time 0, as
  // at library load) unless the array could not be had.
  UniqueRandomSet(uint32_t count, uint32_t minimum, uint32_t maximum, uint32_t attempts);

  // Draws the entries anew: each position takes the first draw, of at most `attempts`, that no
  // entry holds yet (the entries not yet drawn hold 0); a position whose attempts all failed
  // stays 0.
  void Fill(double simSeconds);
  // Entry i; 0 when there is no array or i is beyond the last entry.
  uint32_t Get(uint32_t i) const;
  uint32_t count() const { return count_; }

 private:
  // The seed takes one of three values, so each fill is one of three sets: each is drawn once and
  // kept (count_ entries per seed, in seed order), and later fills copy it.
  static constexpr uint32_t kSeeds = 3;
  void Draw(uint32_t seed, uint32_t* out) const;

  std::unique_ptr<uint32_t[]> entries_;
  std::unique_ptr<uint32_t[]> drawn_;  // kSeeds sets of count_ entries; null when not to be had
  bool drawnFor_[kSeeds] = {};
  uint32_t count_;
  uint32_t minimum_;
  uint32_t maximum_;
  uint32_t attempts_;
};

}  // namespace engsystems
