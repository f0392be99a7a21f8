// The data exchanger: the shared block through which the gauge modules hand one another plain
// numbers. 116 double slots in the named block "$$$VK730MDATAEXCHANGER$$$" (944 bytes, slot n at
// byte 8n), each guarded by the named manual-reset event "$$$VK730MSECUREEVENT_<n>", signalled
// while the slot is free. Each module holds its own DataExchanger with its own handles; the first
// opener creates the block zero-filled, and the block lives while any holder keeps it open.
//
// An access never waits, and a slot whose guard another accessor holds is busy: the write is
// dropped (false) and the read answers -1.0. A write takes the guard (one atomic test-and-reset),
// stores and gives it back, so every other accessor finds the slot busy meanwhile. A read only
// tests the guard (one zero-timeout wait) and then copies the slot: the copy is one 8-byte atomic
// load, which no store can split, so holding the guard across it would keep nobody from anything
// and would cost two more system calls (two round trips to the server under wine). A holder that
// takes the guard between that test and that load is one that tested the slot at the same moment,
// which the protocol has always let through. The slot itself is one 8-byte atomic load or store,
// so no reader sees half of a value, on i686 as well.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/exchanger_slots.h"

namespace platform {
class SharedMemory;
class NamedEvent;
}  // namespace platform

namespace frame {

inline constexpr char kExchangerBlockName[] = "$$$VK730MDATAEXCHANGER$$$";
inline constexpr char kExchangerEventPrefix[] = "$$$VK730MSECUREEVENT_";
inline constexpr std::size_t kExchangerBlockSize = 944;
inline constexpr double kExchangerBusy = -1.0;  // what a refused read answers

// The stand-in runs several simulations side by side (tests in parallel); it sets this variable
// for its process so that each run has exchanger objects of its own. The simulator sets nothing,
// and the names are then exactly the system's.
inline constexpr char kStandInSessionVariable[] = "VK730M_STANDIN_SESSION";

// The name of a shared object as this process opens it: the system's name, followed by "@" and
// the stand-in's session tag when one is set.
std::string SharedObjectName(std::string_view systemName);
std::string ExchangerBlockName();
std::string ExchangerEventName(int slot);

// Which instances of a module's client open the shared objects. The auxiliary module lets only
// its first client in the process open them: a later client stays inactive while the first one
// holds them.
enum class ExchangerOpening { kEveryInstance, kFirstInstanceOnly };

// What Open does when a slot's event can be neither opened nor created: refuse only that slot
// (every module but the crew voice), or open nothing further and stay inactive, the events opened
// until then kept for Close (the crew voice's exchangers).
enum class ExchangerEvents { kEachSlot, kAllOrNone };

class DataExchanger {
 public:
  explicit DataExchanger(ExchangerOpening opening = ExchangerOpening::kEveryInstance);
  ~DataExchanger();  // closes what is still open
  DataExchanger(const DataExchanger&) = delete;
  DataExchanger& operator=(const DataExchanger&) = delete;

  // Opens or creates the 116 events and the block and maps it; active on success. An event that
  // can be neither opened nor created leaves its slot refused for the object's life.
  void Open(ExchangerEvents events = ExchangerEvents::kEachSlot);
  // Unmaps the block and closes every handle; inactive afterwards.
  void Close();
  // True when stored (or the slot already holds exactly that value and its guard is free: it is
  // then left as it is); false when inactive, the slot is outside 0..115 or refused, or busy.
  bool WriteSlot(int slot, double value) {
    // Most writes each tick repeat the value the slot holds: that case is answered here, in the
    // caller, without a call, when the guard is free at that moment (its word in shared memory
    // says so); any other goes to the guarded path. A busy slot refuses even its own value: the
    // holder may be storing another one, and a writer told "stored" would not try again.
    if (static_cast<unsigned>(slot) < static_cast<unsigned>(xchg::kSlotCount)) {
      const auto n = static_cast<std::size_t>(slot);
      if (uint64_t* word = writable_[n]) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        if (std::atomic_ref<uint64_t>(*word).load(std::memory_order_relaxed) == bits) {
          if (uint32_t* guardWord = guardWords_[n]) {
            if (std::atomic_ref<uint32_t>(*guardWord).load(std::memory_order_acquire) != 0) {
              return true;
            }
          }
        }
      }
    }
    return WriteChangedSlot(slot, value);
  }
  // For a state the module writes again every tick: a slot that already holds exactly the value
  // is left as it is without testing its guard (on Win32 the test is a system call, a round trip
  // to the server under wine); any other value is stored as by WriteSlot. Nothing is answered: a
  // holder that stores another value meanwhile is followed by the next tick's write, so no writer
  // is told "stored" of a value that may not stand.
  void PublishSlot(int slot, double value) {
    if (static_cast<unsigned>(slot) < static_cast<unsigned>(xchg::kSlotCount)) {
      if (uint64_t* word = writable_[static_cast<std::size_t>(slot)]) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        if (std::atomic_ref<uint64_t>(*word).load(std::memory_order_relaxed) == bits) return;
      }
    }
    WriteChangedSlot(slot, value);
  }
  // The slot's value; -1.0 when inactive, the slot is outside 0..115 or busy.
  double ReadSlot(int slot);
  // values[i] := ReadSlot(slots[i]) for the `count` slots, each given once: their guards are
  // tested together (one system call on Win32) and, all free, the slots copied (where events are
  // words in shared memory, each guard's word is tested just before its slot is copied); when any
  // is busy or refused, each slot is read on its own.
  void ReadSlots(const int* slots, std::size_t count, double* values);
  // The block's system handle, null when none.
  void* MappingHandle() const;

 private:
  double LoadSlot(int slot) const;  // the slot's double, one atomic load; active, slot in range
  bool WriteChangedSlot(int slot, double value);  // WriteSlot's guarded path

  // Slot n's word in the block and its guard while the exchanger is active and slot n's guard
  // is open; both null otherwise (an access there is refused).
  std::array<uint64_t*, xchg::kSlotCount> writable_{};
  std::array<const platform::NamedEvent*, xchg::kSlotCount> guards_{};
  // Slot n's guard state word where the platform keeps events as words in shared memory (1:
  // free), null otherwise; stateWords_ tells that every open guard has one, so a group read
  // tests the words itself instead of asking the platform for each guard.
  std::array<uint32_t*, xchg::kSlotCount> guardWords_{};
  bool stateWords_ = false;

  std::vector<std::unique_ptr<platform::NamedEvent>> events_;  // one per slot; null: refused
  std::unique_ptr<platform::SharedMemory> block_;
  unsigned char* view_ = nullptr;
  bool active_ = false;
  ExchangerOpening opening_;
  bool holdsFirst_ = false;  // this instance is the process's first-instance-only opener
};

}  // namespace frame
