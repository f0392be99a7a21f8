// The crew-voice module as the simulator loads it, through the test bed: the flap reply, the
// call-outs of "crewvoices.ini" with their conditions, prerequisites, repeats, blocks, slot
// inversions and re-arm key, the speaking event, the saved state, the crew wave player and an
// unload while everything is busy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/exchanger.h"
#include "frame/state_file.h"
#include "platform/shared_memory.h"
#include "testbed.h"
#include "wave_file.h"

namespace {

constexpr char kModule[] = "soundgauge";
constexpr char kIni[] = "Gauges\\crewvoices.ini";
constexpr char kWaves[] = "Gauges\\Vk730m_cfg\\SOUND\\Crew_01\\";
constexpr char kSpeaking[] = "$$$___COMMONSPEAKINGEVENT___$$$";
constexpr int kTicksPerSecond = 18;

class CrewVoice : public testbed::ModuleTest {
 protected:
  explicit CrewVoice(std::initializer_list<std::string> modules = {}) : ModuleTest(modules) {}

  // The call-out file with these lines as Point1, Point2, ...
  void Callouts(std::initializer_list<std::string> lines) {
    std::string ini = "[Replics]\r\n";
    int n = 1;
    for (const std::string& line : lines)
      ini += "Point" + std::to_string(n++) + "=" + line + "\r\n";
    WriteFile(kIni, ini);
  }
  // A wave of that many seconds in the crew folder (8 kHz, 8-bit mono).
  void Wave(const std::string& name, double seconds, const std::string& folder = kWaves) {
    testbed::WaveSpec spec;
    spec.rate = 8000;
    spec.bits = 8;
    spec.frames = static_cast<uint32_t>(seconds * 8000);
    WriteFile(folder + name + ".wav", testbed::WaveFile(spec));
  }
  // The module loaded with the call-outs enabled (its tenth call).
  void Start() {
    ASSERT_TRUE(Load(kModule));
    for (int slot : {30, 40, 41, 50, 51, 52, 53, 54, 55}) WriteSlot(slot, 0);
    Tick(10);
  }
  bool Playing(const std::string& wave) {
    simhost::Host::SoundReading r;
    return host().Sound(wave + ".wav", &r) && r.playing;
  }
  double S(int slot) { return Slot(slot).value_or(NAN); }
};

// ---- flap reply ---------------------------------------------------------------------------------

TEST_F(CrewVoice, FlapReplyAnswersOneSecondAfterTheKey) {
  struct Case {
    int previous, handle;
    bool onGround;
    uint32_t key;
    int code;
  } cases[] = {{1, 2, false, 0x1003F, 6}, {3, 2, false, 0x1003F, 0}, {0, 1, true, 0x1003D, 1},
               {2, 1, true, 0x1003D, 0},  {2, 4, false, 0x100DE, 5}, {1, 0, false, 0x100A2, 3}};
  Start();
  for (const Case& c : cases) {
    SetToken(60, c.onGround ? 1 : 0);
    host().SetAircraftVar(95, 0, c.handle, "number");
    WriteSlot(74, c.previous);
    WriteSlot(85, 9);
    SendKey(c.key, 0);
    Tick(17);  // 944 ms
    EXPECT_EQ(S(85), 9) << c.previous << "->" << c.handle;
    Tick(2);
    EXPECT_EQ(S(85), c.code) << c.previous << "->" << c.handle;
    EXPECT_EQ(S(74), c.handle) << c.previous << "->" << c.handle;
  }
}

TEST_F(CrewVoice, FlapBurstIsAnsweredOnceWithTheIndexSeenAfterItsFirstKey) {
  Start();
  WriteSlot(74, 0);
  host().SetAircraftVar(95, 0, 1, "number");
  SendKey(0x1003D, 0);
  Tick(9);
  SendKey(0x1003F, 0);
  SendKey(0x10041, 0);
  host().SetAircraftVar(95, 0, 2, "number");  // where the simulator's flaps stand after the keys
  Tick(10);
  EXPECT_EQ(S(85), 1);
  EXPECT_EQ(S(74), 2);
  // The burst's later keys started nothing: slot 85 stays as written for another second.
  WriteSlot(85, 9);
  Tick(kTicksPerSecond + 2);
  EXPECT_EQ(S(85), 9);
}

TEST_F(CrewVoice, FlapKeysBeforeTheTenthCallWriteNothingAndBlockNothing) {
  ASSERT_TRUE(Load(kModule));
  WriteSlot(74, 1);
  WriteSlot(85, 9);
  host().SetAircraftVar(95, 0, 2, "number");
  SendKey(0x1003F, 0);
  Tick(5);
  SendKey(0x1003F, 0);
  Tick(kTicksPerSecond);
  EXPECT_EQ(S(85), 9);
  EXPECT_EQ(S(74), 1);
  SendKey(0x1003F, 0);
  Tick(kTicksPerSecond + 1);
  EXPECT_EQ(S(85), 6);
}

TEST_F(CrewVoice, FlapReplyWithSlot74BusyReadsNoPreviousIndex) {
  Start();
  WriteSlot(74, 0);
  WriteSlot(85, 9);
  host().SetAircraftVar(95, 0, 1, "number");
  SetSlotBusy(74, true);
  SendKey(0x1003D, 0);
  // 1 s, then eleven tries of slot 74 20 ms apart, the reply code, and eleven tries of writing
  // slot 74.
  Tick(kTicksPerSecond + 5);
  EXPECT_EQ(S(85), 0);  // -1 to 1 has no reply
  Tick(4);
  SetSlotBusy(74, false);
  EXPECT_EQ(S(74), 0);  // its write found the slot busy too
  // The flag was cleared: the next key is answered.
  SendKey(0x1003D, 0);
  Tick(kTicksPerSecond + 1);
  EXPECT_EQ(S(85), 1);
}

// Another holder has slot 85 busy while it already holds the reply's code: the reply is refused
// and tries again 20 ms later, and the holder's value stored meanwhile does not stand in for it.
TEST_F(CrewVoice, FlapReplyRetriesWhileSlot85IsBusyEvenWhenItHoldsTheCode) {
  Start();
  SetToken(60, 0);
  host().SetAircraftVar(95, 0, 2, "number");
  WriteSlot(74, 1);
  WriteSlot(85, 6);  // 1 to 2 in the air answers 6
  SetSlotBusy(85, true);
  SendKey(0x1003F, 0);
  Tick(kTicksPerSecond + 1);  // 1056 ms: the first tries, at 1020 and 1040 ms, found it busy
  EXPECT_EQ(S(74), 1);        // slot 74 is written only after the reply code
  // The holder stores its own value under the guard, then lets the slot go.
  {
    auto block = platform::SharedMemory::OpenOrCreate(frame::ExchangerBlockName(),
                                                      frame::kExchangerBlockSize);
    ASSERT_NE(block, nullptr);
    const double held = 3.0;
    uint64_t bits;
    std::memcpy(&bits, &held, sizeof bits);
    std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(
                                  static_cast<unsigned char*>(block->data()) + 8 * 85))
        .store(bits);
  }
  Tick();
  SetSlotBusy(85, false);
  Tick(4);  // the next try, within the eleven, finds it free
  EXPECT_EQ(S(85), 6);
  EXPECT_EQ(S(74), 2);
}

// ---- call-outs ----------------------------------------------------------------------------------

TEST_F(CrewVoice, DefaultsGiveFullVolumeFromTheCrew01Folder) {
  Callouts({"1|hello|0,40=1|-1|0|-1|0|-1|0|0"});
  Wave("hello", 2.0);
  Start();
  WriteSlot(40, 1);
  Tick();
  ASSERT_TRUE(Playing("hello"));
  simhost::Host::SoundReading r;
  host().Sound("hello.wav", &r);
  EXPECT_EQ(r.volume, 0);
}

TEST_F(CrewVoice, VolumeAndFolderFromTheConfiguration) {
  // A level outside 0..100, or a text that is no number, is the default 100.
  struct Case {
    const char* level;
    int32_t volume;
  } cases[] = {{"100", 0}, {"50", -1000}, {"0", -2000}, {"-5", 0}, {"abc", 0}, {"4294967246", 0}};
  for (const Case& c : cases) {
    WriteFile("Gauges\\Vk730m_cfg\\vk730_gau.cfg",
              std::string("[sound]\r\nCrewVolume=") + c.level + "\r\nCrewWavsFolder=Crew_02\r\n");
    Callouts({"1|hello|0,40=1"});
    Wave("hello", 2.0, "Gauges\\Vk730m_cfg\\SOUND\\Crew_02\\");
    Start();
    WriteSlot(40, 1);
    Tick();
    simhost::Host::SoundReading r;
    ASSERT_TRUE(host().Sound("hello.wav", &r)) << c.level;
    EXPECT_EQ(r.volume, c.volume) << c.level;
    ASSERT_TRUE(Unload(kModule));
  }
}

TEST_F(CrewVoice, ToggleWithoutDelayFlipsBeforeTheWave) {
  Callouts({"1|hello|0,40=1|-1|0|-1|0|30|0|0"});
  Wave("hello", 2.0);
  Start();
  WriteSlot(30, 7);
  WriteSlot(40, 1);
  Tick();
  EXPECT_TRUE(Playing("hello"));
  EXPECT_EQ(S(30), 0);  // any non-zero value becomes 0
  EXPECT_EQ(host().EventState(kSpeaking), 0);
  Tick(3 * kTicksPerSecond);
  EXPECT_FALSE(Playing("hello"));
  EXPECT_EQ(host().EventState(kSpeaking), 1);
  EXPECT_EQ(S(30), 0);  // said once
}

TEST_F(CrewVoice, DelayedToggleFlipsLaterAndHoldsTheCalloutMeanwhile) {
  Callouts({"1|hello|0,40=1|-1|0|-1|1|30|5000|0"});
  Wave("hello", 0.2);
  Start();
  WriteSlot(40, 1);
  Tick(2);  // the watcher gives the delay thread 100 ms to start, then speaks
  EXPECT_TRUE(Playing("hello"));
  EXPECT_EQ(S(30), 0);
  // A repeat call-out whose inversion is pending does not fire again.
  for (int t = 0; t < 4 * kTicksPerSecond + 9; ++t) {
    Tick();
    EXPECT_EQ(S(30), 0) << t;
    if (t > 9) {
      EXPECT_FALSE(Playing("hello")) << t;
    }
  }
  Tick(kTicksPerSecond / 2 + 2);
  EXPECT_EQ(S(30), 1);
}

TEST_F(CrewVoice, PrerequisiteHoldsBackUntilItsCalloutWasSaid) {
  Callouts({"1|a|0,41=1|-1|0|-1|0|50|0|0", "2|b|0,40=1|0|0|-1|0|51|0|0"});
  Start();
  WriteSlot(40, 1);
  Tick(5);
  EXPECT_EQ(S(51), 0);
  WriteSlot(41, 1);
  Tick(2);
  EXPECT_EQ(S(50), 1);
  EXPECT_EQ(S(51), 1);
}

TEST_F(CrewVoice, RepeatOnChangeFiresOnEachRise) {
  Callouts({"1|a|0,40=1|-1|0|-1|1|52|0|1"});
  Start();
  for (int rise = 1; rise <= 3; ++rise) {
    WriteSlot(40, 1);
    Tick(5);
    EXPECT_EQ(S(52), rise % 2) << rise;
    WriteSlot(40, 0);
    Tick(2);
  }
}

TEST_F(CrewVoice, BlockTimeFiresReleasesWithoutFiringThenFires) {
  Callouts({"1|a|0,40=1|-1|0|3000|1|53|0|0"});
  Start();
  WriteSlot(40, 1);
  Tick();
  EXPECT_EQ(S(53), 1);
  Tick(3 * kTicksPerSecond - 2);  // 2.94 s
  EXPECT_EQ(S(53), 1);
  Tick(2);  // released at 3 s without firing, fired at the next pass
  EXPECT_EQ(S(53), 0);
  Tick(2 * kTicksPerSecond);
  EXPECT_EQ(S(53), 0);
}

TEST_F(CrewVoice, CtrlShiftRRearmsCalloutsWhoseConditionsNoLongerHold) {
  Callouts({"1|a|0,40=1|-1|0|-1|0|54|0|0", "2|b|0,41=1|-1|0|-1|0|55|0|0"});
  Start();
  WriteSlot(40, 1);
  WriteSlot(41, 1);
  Tick(2);
  EXPECT_EQ(S(54), 1);
  EXPECT_EQ(S(55), 1);
  WriteSlot(40, 0);
  std::string error;
  // Without Shift nothing happens.
  ASSERT_TRUE(host().PressKeys("ctrl+R", &error)) << error;
  Tick(2);
  WriteSlot(40, 1);
  Tick(2);
  EXPECT_EQ(S(54), 1);
  WriteSlot(40, 0);
  ASSERT_TRUE(host().PressKeys("ctrl+shift+R", &error)) << error;
  Tick(2);
  WriteSlot(40, 1);
  Tick(2);
  EXPECT_EQ(S(54), 0);  // said again
  EXPECT_EQ(S(55), 1);  // still said
}

TEST_F(CrewVoice, ShortLinesTakeNoSlotZeroAndWaitOnNoCallout) {
  // Without fields 4 to 10 the call-out neither inverts slot 0 nor waits for call-out 0.
  Callouts({"1|a|0,40=9", "2|b|0,41=1", "3|c|0,41=1|7|0|-1|0|50|0|0"});
  Wave("b", 0.2);
  Start();
  WriteSlot(0, 1);
  WriteSlot(41, 1);
  Tick();
  EXPECT_TRUE(Playing("b"));
  EXPECT_EQ(S(0), 1);
  Tick(10);             // after b's wave
  EXPECT_EQ(S(50), 1);  // a prerequisite naming no loaded call-out counts as none
}

TEST_F(CrewVoice, MalformedWaveIsSilentAndTheCalloutStillSaid) {
  Callouts({"1|bad|0,40=1|-1|0|-1|0|50|0|0"});
  testbed::WaveSpec spec;
  spec.formatTag = 3;
  WriteFile(std::string(kWaves) + "bad.wav", testbed::WaveFile(spec));
  Start();
  WriteSlot(40, 1);
  Tick(3);
  EXPECT_EQ(host().SoundsPlaying(), 0);
  EXPECT_EQ(S(50), 1);
  Tick(3);
  EXPECT_EQ(S(50), 1);
}

TEST_F(CrewVoice, LongWaveFreesItsCallerAfter20SecondsAndPlaysOn) {
  Callouts({"1|long|0,40=1", "2|b|0,41=1|-1|0|-1|0|50|0|0"});
  Wave("long", 30.0);
  Start();
  WriteSlot(40, 1);
  WriteSlot(41, 1);
  Tick();
  EXPECT_TRUE(Playing("long"));
  Tick(19 * kTicksPerSecond);
  EXPECT_EQ(S(50), 0);
  Tick(kTicksPerSecond + 2);
  EXPECT_EQ(S(50), 1);
  EXPECT_TRUE(Playing("long"));
  Tick(11 * kTicksPerSecond);
  EXPECT_FALSE(Playing("long"));
}

TEST_F(CrewVoice, UnloadWhileBusyReturnsPromptlyAndLeavesNothing) {
  Callouts({"1|long|0,40=1", "2|d|0,41=1|-1|0|-1|0|30|60000|0"});
  Wave("long", 30.0);
  Start();
  WriteSlot(41, 1);
  Tick();  // the inversion waits a minute
  WriteSlot(40, 1);
  Tick(3);
  ASSERT_TRUE(Playing("long"));
  SendKey(0x1003F, 0);  // a flap reply waits a second
  Tick(3);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Unload(kModule));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(2));
  EXPECT_EQ(host().leftovers(), 0);
  std::string error;
  EXPECT_TRUE(host().Settle(&error)) << error;
}

// ---- saved state --------------------------------------------------------------------------------

class CrewVoiceSaved : public CrewVoice {
 protected:
  CrewVoiceSaved() : CrewVoice({"navcomplex"}) {}
};

TEST_F(CrewVoiceSaved, SaveWritesTheCountAndFiveKeysPerCallout) {
  Callouts({"1|a|0,100=1|-1|0|5000|1|-1|0|0", "2|b|0,100=2"});
  SetFlight("leg.flt");
  Start();
  WriteSlot(100, 1);
  Tick(2);
  SaveFlight("leg.flt");
  frame::StateValues values;
  ASSERT_TRUE(frame::ReadStateFile(FlightPath("leg.flt") + ".qv730msave", values));
  EXPECT_EQ(values["CrewnReplicsCount"], 2);
  for (int i = 0; i < 2; ++i) {
    for (const char* key : {"blHasBeenProcessed", "nBlockTimeCounter", "blBlocked", "blWaitForVar",
                            "pConditionsFlags"}) {
      const std::string name = "CrewR" + std::to_string(i) + "_" + key;
      EXPECT_EQ(values.count(name.substr(0, 30)), 1u) << name;
    }
  }
  EXPECT_EQ(values["CrewR0_blHasBeenProcessed"], 1);
  EXPECT_EQ(values["CrewR0_blBlocked"], 1);
  EXPECT_GT(values["CrewR0_nBlockTimeCounter"], 0);
  EXPECT_EQ(values["CrewR1_blHasBeenProcessed"], 0);
}

TEST_F(CrewVoiceSaved, LoadRestoresMarksKeepsStateOnSentinelsAndWaitingAsZero) {
  // Slots that the navigation complex leaves alone.
  Callouts({"1|a|0,100=1|-1|0|-1|0|101|0|0", "2|b|0,100=1|-1|0|-1|0|102|0|0",
            "3|c|0,100=1|-1|0|-1|0|103|0|0"});
  SetFlight("leg.flt");
  ASSERT_TRUE(frame::WriteStateFile(FlightPath("leg.flt") + ".qv730msave",
                                    {{"CrewnReplicsCount", 3},
                                     {"CrewR0_blHasBeenProcessed", 1},
                                     {"CrewR1_blWaitForVar", 1},
                                     {"CrewR1_blHasBeenProcessed", 0}}));
  Start();
  for (int slot : {100, 101, 102, 103}) WriteSlot(slot, 0);
  WriteSlot(100, 1);
  Tick(3);
  EXPECT_EQ(S(101), 0);  // said before the save
  EXPECT_EQ(S(102), 1);  // a saved waiting flag does not hold it for ever
  EXPECT_EQ(S(103), 1);  // keys the file lacks keep the state
}

}  // namespace
