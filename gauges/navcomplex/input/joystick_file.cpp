/*
 * Connects the live axis-channel and command tables, plus the five [joy_DI] settings, to the
 * assignment file. A save or a reload first collects the identity text of each attached
 * controller. It then copies the live values into a heap-allocated JoyCfgTables and passes that to
 * the file-format layer. A reload then copies the merged tables back. Either way the outcome sets
 * a lamp counter, which the panel counts down.
 */
#include "input/joystick_file.h"

#include <memory>

#include "frame/probe.h"
#include "input/joystick.h"
#include "input/joystick_devices.h"
#include "input/joystick_file_format.h"
#include "setup.h"

namespace navcomplex {

double absu_otkl_per = 150.0;
VK_PROBE(absu_otkl_per);
int32_t brake_ap_off = 0;
VK_PROBE(brake_ap_off);
int32_t rud_revers_on = 0;
VK_PROBE(rud_revers_on);
double rv_trimm_time = 10.0;
VK_PROBE(rv_trimm_time);
double ap_tang_speed = 10.0;
VK_PROBE(ap_tang_speed);
// These are set to 36 on full success and to 0 otherwise; JoyPanelPreUpdate decrements them once
// per update to drive the panel lamps.
int32_t JoyCfgWriteResult = 0;
VK_PROBE(JoyCfgWriteResult);
int32_t JoyCfgReadResult = 0;
VK_PROBE(JoyCfgReadResult);

namespace {

constexpr char kRelativePath[] = "\\gauges\\vk730m_cfg\\joy\\joy.cfg";
constexpr int32_t kLampUpdates = 36;

// The identities of the attached controllers, one 260-byte text each.
struct Identities {
  char text[kJoyMaxDevices][kJoyNameSize] = {};
  const char* names[kJoyMaxDevices] = {};
  int32_t count = 0;
  Identities() {
    // The clamp keeps text[d] inside its 16 rows. A count of 0 or less leaves the loop empty and
    // every name null.
    count = std::min(JoyGetDeviceCount(), kJoyMaxDevices);
    for (int32_t d = 0; d < count; ++d) {
      // The result is ignored. A device that yields no identity leaves its zero-filled row as an
      // empty string, and names[d] still points at it.
      JoyDeviceIdentity(d, text[d], kJoyNameSize);
      names[d] = text[d];
    }
  }
};

void ToTables(JoyCfgTables& t) {
  for (int32_t c = 0; c < kJoyChannels; ++c) {
    t.channels[c] = {JoyAxisDevice[c], JoyAxisIndex[c],  JoyAxisInvert[c], JoyAxisDeadZone[c],
                     JoyAxisGain[c],   JoyAxisCentre[c], JoyAxisFilter[c], JoyAxisCurve[c]};
  }
  for (int32_t n = 0; n < kJoyCommands; ++n) {
    t.commands[n] = {JoyCmdDevice[n], JoyCmdButton[n], JoyCmdSwitch[n]};
  }
  t.settings = {absu_otkl_per, brake_ap_off, rud_revers_on, rv_trimm_time, ap_tang_speed};
}

void FromTables(const JoyCfgTables& t) {
  for (int32_t c = 0; c < kJoyChannels; ++c) {
    const JoyChannelSetting& s = t.channels[c];
    JoyAxisDevice[c] = s.device;
    JoyAxisIndex[c] = s.index;
    JoyAxisInvert[c] = s.invert;
    JoyAxisDeadZone[c] = s.deadZone;
    JoyAxisGain[c] = s.gain;
    JoyAxisCentre[c] = s.centre;
    JoyAxisFilter[c] = s.filter;
    JoyAxisCurve[c] = s.curve;
  }
  for (int32_t n = 0; n < kJoyCommands; ++n) {
    JoyCmdDevice[n] = t.commands[n].device;
    JoyCmdButton[n] = t.commands[n].button;
    JoyCmdSwitch[n] = t.commands[n].switchFlag;
  }
  absu_otkl_per = t.settings.absuOtklPer;
  brake_ap_off = t.settings.brakeApOff;
  rud_revers_on = t.settings.rudReversOn;
  rv_trimm_time = t.settings.rvTrimmTime;
  ap_tang_speed = t.settings.apTangSpeed;
}

}  // namespace

const char* JoyCfgPath() { return ConfigPath(kRelativePath); }

void JoyCfgWrite() {
  const Identities ids;
  auto tables = std::make_unique<JoyCfgTables>();
  ToTables(*tables);
  const bool ok = JoyCfgWriteFile(JoyCfgPath(), ids.names, ids.count, *tables);
  JoyCfgWriteResult = ok ? kLampUpdates : 0;
}

void JoyCfgRead() {
  const Identities ids;
  auto tables = std::make_unique<JoyCfgTables>();
  // Filling the tables from the live values before the read makes the merge keep every value whose
  // key the file lacks.
  ToTables(*tables);
  const bool ok = JoyCfgReadFile(JoyCfgPath(), ids.names, ids.count, *tables);
  // This runs whether or not every key was found, so a partial read still applies what it did
  // find.
  FromTables(*tables);
  JoyCfgReadResult = ok ? kLampUpdates : 0;
}

}  // namespace navcomplex
