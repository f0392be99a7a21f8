// The timeline on which module threads wait (platform/host_timeline.h): their sleeps and timed
// waits end when the host's clocks reach their deadlines, so a thread runs as deterministically
// as the ticks; the host can wait until every module thread waits again (settle). Also the
// keyboard that feeds the modules' keyboard hooks.
#pragma once

#include <cstdint>
#include <string>

namespace simhost {

// Wakes every waiting module thread: an event changed.
void WakeTimeline();
// The clocks moved: wakes the module threads whose timed wait has reached its deadline.
void WakeTimelineClock();
// Returns once every module thread started through the platform layer waits for time or an
// event, or has ended; false when that has not happened within `realMs` real milliseconds.
bool SettleTimeline(uint32_t realMs);
// Moves the clocks in steps through the next `spanMs` milliseconds, short of the end: to each
// deadline of a waiting thread in turn, settling the threads at each, so a thread that sleeps
// 20 ms runs every 20 ms of the host's time however far a tick moves it.
void StepTimeline(uint32_t spanMs, uint32_t settleMs);
// How many module threads run now (started and not ended).
int TimelineThreads();
// Keeps the timeline's export in every program that links the stand-in.
void KeepTimelineExported();

// Presses the keys of `combo` ("ctrl+shift+R", "F1", "0x52"): each key goes down in order, then
// up in reverse order, each change sent to the modules' keyboard hooks (newest first) with the
// key states as they stand then. False with a message for a name that is no key.
bool PressKeyCombo(const std::string& combo, std::string* error);
// The virtual-key code of a key name, or -1.
int VirtualKeyOf(const std::string& name);

}  // namespace simhost
