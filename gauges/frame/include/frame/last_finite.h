// The memory behind the frame's readers of values from outside the module (aircraft and named
// variables, fields of the simulator's records, other modules' published variables; a token record
// keeps its own in var_old, see frame/host.h) and behind the module's own published doubles
// (PublishedDouble, the memory beside the storage): each reader answers the value it read when
// that is a finite number, and otherwise the last finite value it read under the same key (0
// before the first), so no value that is no number ever reaches module code. A state taken at a
// transition (a start, a touchdown, the first tick after a load) then holds a number even when the
// simulator gave none on that very tick.
//
// The memory sits in the frame library, which every module links on its own: each module keeps
// its own, fresh (all empty) each time the module is loaded.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace frame {

// The last finite value under a key of two words (a kind of reader and what it reads: an aircraft
// variable's id, units and index, a named variable's id, a record field's offset), in a small
// table with open addressing. The first word is never 0 (the kinds below start at 1). When the
// table is full a new key has no memory: a value of it that is no number reads 0.
class KeyedMemory {
 public:
  static constexpr std::size_t kSize = 128;  // a power of two

  double Keep(uint64_t kindAndId, uint64_t detail, double value) {
    const bool finite = std::isfinite(value);
    std::size_t i = Start(kindAndId, detail);
    for (std::size_t n = 0; n < kSize; ++n, i = (i + 1) & (kSize - 1)) {
      Entry& e = entries_[i];
      if (e.kindAndId == kindAndId && e.detail == detail) {
        if (finite) e.value = value;
        return e.value;
      }
      if (e.kindAndId == 0) {
        e.kindAndId = kindAndId;
        e.detail = detail;
        e.value = finite ? value : 0.0;
        return e.value;
      }
    }
    return finite ? value : 0.0;
  }

 private:
  struct Entry {
    uint64_t kindAndId = 0;
    uint64_t detail = 0;
    double value = 0.0;
  };
  static std::size_t Start(uint64_t kindAndId, uint64_t detail) {
    const uint64_t h = (kindAndId ^ (detail * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 57) & (kSize - 1);
  }
  Entry entries_[kSize] = {};
};

// A value from outside read by a reader with a slot of its own, `last`: the value when it is
// finite (and kept in `last`), else `last`, the last finite value read there (0 before the first).
// One test and one store: for readers that run many times a tick.
inline double KeepFinite(double value, double& last) {
  if (std::isfinite(value)) last = value;
  return last;
}

// A double the module publishes by name (frame::host::Publish) and reads back itself. The
// simulator, other modules and add-ons may write into the published storage whenever the module's
// code is not running, or while it calls out (a key event it triggers reaches every module's
// handler; a command handler belongs to another module), so the module never reads the storage
// bare: every read, wherever it is made (the tick, a gauge or element callback, a key handler, a
// save listener), answers the value when it is finite and otherwise the last finite value the
// variable held, and puts that back into the storage, so that every later reader finds a number
// again. The last finite value is what the module last wrote or read there (the initial value
// before either); a non-finite value the module wrote itself counts as no write.
//
// The storage is the object's first member (a standard-layout class), so the object's address is
// the published address, where everyone else reads and writes a plain double.
class PublishedDouble {
 public:
  constexpr PublishedDouble(double initial = 0.0) : value_(initial), last_(initial) {}  // NOLINT
  // A published variable is one storage: no copies, and an assignment from another one takes its
  // value (the checked read) rather than its memory.
  PublishedDouble(const PublishedDouble&) = delete;
  PublishedDouble& operator=(const PublishedDouble& other) { return *this = other.Read(); }

  operator double() const { return Read(); }  // NOLINT: reads as the double it publishes
  double Read() const {
    if (std::isfinite(value_)) [[likely]] {
      last_ = value_;
    } else {
      value_ = last_;
    }
    return value_;
  }
  PublishedDouble& operator=(double value) {
    value_ = value;
    if (std::isfinite(value)) [[likely]]
      last_ = value;
    return *this;
  }
  PublishedDouble& operator+=(double delta) { return *this = Read() + delta; }

 private:
  // Written by a read that finds no number; a published variable is never a constant.
  mutable double value_;
  mutable double last_;
};
static_assert(std::is_standard_layout_v<PublishedDouble> &&
              sizeof(PublishedDouble) == 2 * sizeof(double));

// The kinds of keyed readers: the first word of a key is the kind in its high 32 bits and the id
// in its low ones.
enum class ReaderKind : uint32_t {
  kAircraftVariable = 1,  // id; detail: units in the high word, index in the low one
  kNamedVariable = 2,     // id; detail: units (or all ones for the untyped read)
  kRecordField = 3,       // the record (a number its reader gives it); detail: the byte offset
};

inline uint64_t ReaderKey(ReaderKind kind, uint32_t id) {
  return (static_cast<uint64_t>(kind) << 32) | id;
}

}  // namespace frame
