#include "frame/exchanger.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/shared_memory.h"

namespace frame {
namespace {

// A slot is accessed as one aligned 8-byte word; the block is mapped at a page boundary, so
// every slot is aligned.
using SlotWord = std::atomic_ref<uint64_t>;
// A guard's state word (NamedEvent::StateWord), read as the platform reads it.
using GuardWord = std::atomic_ref<uint32_t>;
static_assert(SlotWord::is_always_lock_free, "slot accesses must be single 8-byte operations");
static_assert(sizeof(double) == sizeof(uint64_t));
static_assert(xchg::kSlotCount * sizeof(double) <= kExchangerBlockSize);

bool SlotInRange(int slot) { return slot >= 0 && slot < xchg::kSlotCount; }

// Taken by the open first-instance-only client of this copy of the library, if any.
std::atomic<bool> firstInstanceHeld{false};

}  // namespace

std::string SharedObjectName(std::string_view systemName) {
  std::string name(systemName);
  const char* tag = std::getenv(kStandInSessionVariable);
  if (tag != nullptr && *tag != '\0') name += std::string("@") + tag;
  return name;
}

std::string ExchangerBlockName() { return SharedObjectName(kExchangerBlockName); }

std::string ExchangerEventName(int slot) {
  return SharedObjectName(kExchangerEventPrefix + std::to_string(slot));
}

DataExchanger::DataExchanger(ExchangerOpening opening) : opening_(opening) {}

DataExchanger::~DataExchanger() { Close(); }

void DataExchanger::Open(ExchangerEvents events) {
  Close();  // a second Open starts afresh instead of losing the first one's handles
  if (opening_ == ExchangerOpening::kFirstInstanceOnly) {
    bool expected = false;
    if (!firstInstanceHeld.compare_exchange_strong(expected, true)) return;
    holdsFirst_ = true;
  }
  events_.resize(xchg::kSlotCount);
  for (int slot = 0; slot < xchg::kSlotCount; ++slot) {
    events_[static_cast<std::size_t>(slot)] =
        platform::NamedEvent::OpenOrCreate(ExchangerEventName(slot));
    if (events_[static_cast<std::size_t>(slot)] == nullptr &&
        events == ExchangerEvents::kAllOrNone) {
      return;
    }
  }
  // A block this call creates reads as zeros from its first moment, so it is not filled again
  // here: another module may already have opened it and written a slot.
  block_ = platform::SharedMemory::OpenOrCreate(ExchangerBlockName(), kExchangerBlockSize);
  if (block_ == nullptr) return;
  view_ = static_cast<unsigned char*>(block_->data());
  if (view_ == nullptr || reinterpret_cast<uintptr_t>(view_) % SlotWord::required_alignment != 0) {
    view_ = nullptr;
    return;
  }
  active_ = true;
  stateWords_ = true;
  for (int slot = 0; slot < xchg::kSlotCount; ++slot) {
    const auto n = static_cast<std::size_t>(slot);
    if (events_[n] != nullptr) {
      writable_[n] = reinterpret_cast<uint64_t*>(view_ + 8 * slot);
      guards_[n] = events_[n].get();
      guardWords_[n] = events_[n]->StateWord();
      if (guardWords_[n] == nullptr) stateWords_ = false;
    }
  }
}

void DataExchanger::Close() {
  writable_.fill(nullptr);
  guards_.fill(nullptr);
  guardWords_.fill(nullptr);
  stateWords_ = false;
  active_ = false;
  view_ = nullptr;
  block_.reset();
  events_.clear();
  if (holdsFirst_) {
    holdsFirst_ = false;
    firstInstanceHeld = false;
  }
}

namespace {

// Takes the guard, stores and gives the guard back; false when the slot is busy. Kept out of
// WriteSlot so that its common case, a value the slot already holds, runs without saving
// registers for the guard calls.
[[gnu::noinline]] bool StoreGuarded(platform::NamedEvent* guard, uint64_t* slotWord,
                                    uint64_t bits) {
  if (!guard->TryReset()) return false;
  SlotWord(*slotWord).store(bits);
  guard->Set();
  return true;
}

}  // namespace

bool DataExchanger::WriteChangedSlot(int slot, double value) {
  if (!active_ || !SlotInRange(slot)) return false;
  platform::NamedEvent* guard = events_[static_cast<std::size_t>(slot)].get();
  if (guard == nullptr) return false;
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  uint64_t* slotWord = reinterpret_cast<uint64_t*>(view_ + 8 * slot);
  // The block already holds exactly this value and the guard is free at this moment: a reader
  // would see nothing new, so the slot is left alone and its guard only tested, not taken (one
  // system call instead of two, each a round trip to the server under wine). A holder that takes
  // the guard afterwards and stores another value comes after this write. While the guard is
  // taken the write is refused like any other: the holder may be storing another value.
  if (SlotWord(*slotWord).load() == bits) {
    uint32_t* word = guardWords_[static_cast<std::size_t>(slot)];
    if (word != nullptr ? GuardWord(*word).load() != 0 : guard->IsSignalled()) return true;
  }
  return StoreGuarded(guard, slotWord, bits);
}

double DataExchanger::LoadSlot(int slot) const {
  const uint64_t bits = SlotWord(*reinterpret_cast<uint64_t*>(view_ + 8 * slot)).load();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double DataExchanger::ReadSlot(int slot) {
  if (!active_ || !SlotInRange(slot)) return kExchangerBusy;
  if (uint32_t* word = guardWords_[static_cast<std::size_t>(slot)]) {
    return GuardWord(*word).load() != 0 ? LoadSlot(slot) : kExchangerBusy;
  }
  const platform::NamedEvent* guard = events_[static_cast<std::size_t>(slot)].get();
  // Free at this instant: nobody is between taking the guard and giving it back, and the load
  // after it takes the slot whole.
  if (guard == nullptr || !guard->IsSignalled()) return kExchangerBusy;
  return LoadSlot(slot);
}

void DataExchanger::ReadSlots(const int* slots, std::size_t count, double* values) {
  if (count == 0) return;
  if (stateWords_) {
    // Each guard is a word in shared memory: each slot's word is tested and, free, the slot copied,
    // in one pass; at the first busy or refused slot every slot is read again on its own below.
    std::size_t i = 0;
    for (; i < count; ++i) {
      const auto slot = static_cast<unsigned>(slots[i]);
      if (slot >= static_cast<unsigned>(xchg::kSlotCount)) break;
      uint32_t* word = guardWords_[slot];
      if (word == nullptr || GuardWord(*word).load() == 0) break;
      const uint64_t bits = SlotWord(*writable_[slot]).load();
      std::memcpy(&values[i], &bits, sizeof bits);
    }
    if (i == count) return;
  } else if (count <= static_cast<std::size_t>(xchg::kSlotCount)) {
    // Every slot in range with its guard open (none is while inactive): their guards are tested
    // together and, all free, the slots copied.
    const platform::NamedEvent* guards[xchg::kSlotCount];
    std::size_t i = 0;
    for (; i < count; ++i) {
      const auto slot = static_cast<unsigned>(slots[i]);
      if (slot >= static_cast<unsigned>(xchg::kSlotCount) || guards_[slot] == nullptr) break;
      guards[i] = guards_[slot];
    }
    if (i == count && platform::NamedEvent::AllSignalled(guards, count)) {
      for (i = 0; i < count; ++i) values[i] = LoadSlot(slots[i]);
      return;
    }
  }
  // Some slot is busy or refused (or the call could not test them together): each is read on
  // its own, the busy and refused ones answering -1.0.
  for (std::size_t i = 0; i < count; ++i) values[i] = ReadSlot(slots[i]);
}

void* DataExchanger::MappingHandle() const {
  return block_ != nullptr ? block_->handle() : nullptr;
}

}  // namespace frame
