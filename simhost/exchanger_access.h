// The stand-in's side of the data exchanger: its session of exchanger objects, and the slot
// guards it holds reset for `busy`.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace platform {
class NamedEvent;
}  // namespace platform

namespace simhost {

// Gives this process's exchanger objects a session tag ("simhost-<process id>") unless the
// environment names one already; the modules read it when they open the exchanger. Then removes
// what crashed stand-ins left behind: unheld objects of this session, and on POSIX the objects
// of earlier stand-in sessions whose process no longer exists (tags "simhost-<process id>", also
// with "-<anything>" after it). Objects a holder has open stay.
void StartExchangerSession();

// Slot guards held reset, so every access finds those slots busy. Holds only the guards, not the
// block. Opens and closes named events and never calls a module; runs with the host's lock held.
class BusySlots {
 public:
  BusySlots();
  ~BusySlots();  // lets every held guard go
  BusySlots(const BusySlots&) = delete;
  BusySlots& operator=(const BusySlots&) = delete;

  bool Hold(int slot, std::string* error);
  void Release(int slot);

 private:
  std::map<int, std::unique_ptr<platform::NamedEvent>> guards_;
};

}  // namespace simhost
