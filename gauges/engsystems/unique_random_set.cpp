/*
 * Keeps distinct random values from [minimum, maximum] drawn with the module's own generator. The
 * constructor allocates the entries and, when the size allows, a cache of three sets (one per
 * seed), then fills once with the seed of time 0. Fill turns the time into one of three seeds,
 * draws that seed's set only the first time and copies it into the entries, or draws straight into
 * the entries when there is no cache. Get reads the entries.
 */
#include "unique_random_set.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "frame/convert.h"

namespace engsystems {

uint32_t RandomSeedFor(double simSeconds) {
  // The remainder picks one of three seeds: 0 gives 5961, 1 gives 16883 and 2 gives 27805 (2.0 → 2
  // × 10922 + 5961).
  return (frame::TruncToWord(simSeconds) % 3u) * 10922u + 5961u;
}

UniqueRandomSet::UniqueRandomSet(uint32_t count, uint32_t minimum, uint32_t maximum,
                                 uint32_t attempts)
    : count_(count == 0 ? 1 : count), minimum_(minimum), maximum_(maximum), attempts_(attempts) {
  entries_.reset(new (std::nothrow) uint32_t[count_]());
  // The guard keeps count_ × 3 within 32 bits; past it drawn_ stays null and every Fill draws
  // afresh.
  if (count_ <= UINT32_MAX / kSeeds) {
    drawn_.reset(new (std::nothrow) uint32_t[static_cast<std::size_t>(count_) * kSeeds]());
  }
  // With no entries array nothing is filled and Get answers 0 for every index.
  if (entries_) Fill(0.0);
}

void UniqueRandomSet::Fill(double simSeconds) {
  if (!entries_) return;
  const uint32_t seed = RandomSeedFor(simSeconds);
  if (drawn_) {
    // Inverts the seed rule to 0, 1 or 2, e.g. (27805 − 5961) / 10922 = 2.
    const uint32_t seedIndex = (seed - 5961u) / 10922u;
    uint32_t* set = drawn_.get() + static_cast<std::size_t>(seedIndex) * count_;
    // Draw depends only on the seed and the fixed parameters, so copying the kept set gives what
    // drawing again would.
    if (!drawnFor_[seedIndex]) {
      Draw(seed, set);
      drawnFor_[seedIndex] = true;
    }
    std::copy(set, set + count_, entries_.get());
    return;
  }
  Draw(seed, entries_.get());
}

void UniqueRandomSet::Draw(uint32_t seed, uint32_t* out) const {
  RandomSequence random(seed);
  const double range = static_cast<double>(maximum_) - static_cast<double>(minimum_) + 1.0;
  // Positions not yet drawn must read 0, because the taken test scans every position, not only
  // those before i.
  for (uint32_t i = 0; i < count_; ++i) out[i] = 0;
  for (uint32_t i = 0; i < count_; ++i) {
    for (uint32_t attempt = 0; attempt < attempts_; ++attempt) {
      // Next's 0..32767 becomes a fraction 0..1 of the range: for 1..3, 0 gives 1, 16384 gives 2.5
      // → 2, and 32767 gives 4, which the clamp turns into 3.
      const double drawn = std::trunc(random.Next() / 32767.0 * range + minimum_);
      const uint32_t v = drawn < minimum_   ? minimum_
                         : drawn > maximum_ ? maximum_
                                            : static_cast<uint32_t>(drawn);
      bool taken = false;
      for (uint32_t j = 0; j < count_; ++j) taken = taken || out[j] == v;
      if (!taken) {
        out[i] = v;
        break;
      }
    }
  }
}

uint32_t UniqueRandomSet::Get(uint32_t i) const {
  if (!entries_ || i >= count_) return 0;
  return entries_[i];
}

}  // namespace engsystems
