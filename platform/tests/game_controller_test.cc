// Game controllers: the scripted controllers answer as DirectInput does, and the system's own
// controllers start without a controller attached.
#include "platform/game_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scripted_controllers.h"

namespace platform {
namespace {

// The GUID that both strings in the parse test spell out, field by field; each scripted device in
// these tests is added under it.
const ControllerGuid kPad = {
    0x12345678, 0xABCD, 0x0123, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

// Gathers the names that enumeration hands to Collect; stopAfter caps how many are taken, and its
// default of 100 lets these tests see every device.
struct Seen {
  std::vector<std::string> names;
  std::size_t stopAfter = 100;
};

// Answers false once stopAfter names are held, which asks EnumDevices to stop. With stopAfter 1,
// the first name makes the size 1, and 1 < 1 is false, so enumeration ends after "A".
bool Collect(const ControllerInstance& instance, void* context) {
  auto* seen = static_cast<Seen*>(context);
  seen->names.emplace_back(instance.name);
  return seen->names.size() < seen->stopAfter;
}

// The context must point at a std::vector<ControllerObject>; answering true every time lets each
// object through.
bool CollectObjects(const ControllerObject& object, void* context) {
  static_cast<std::vector<ControllerObject>*>(context)->push_back(object);
  return true;
}

// Braces are optional and hex digits match in either case: both forms give kPad.
TEST(GameControllerGuid, ParsesTheBracedAndPlainForms) {
  ControllerGuid g;
  ASSERT_TRUE(ParseControllerGuid("{12345678-ABCD-0123-0123-456789ABCDEF}", &g));
  EXPECT_TRUE(g == kPad);
  ASSERT_TRUE(ParseControllerGuid("12345678-abcd-0123-0123-456789abcdef", &g));
  EXPECT_TRUE(g == kPad);
  // Rejected: empty text, a last group one digit short, an underscore for a hyphen, a non-hex 'G',
  // and an opening brace never closed.
  for (const char* bad :
       {"", "{12345678-ABCD-0123-0123-456789ABCDE}", "12345678-ABCD-0123-0123_456789ABCDEF",
        "1234567G-ABCD-0123-0123-456789ABCDEF", "{12345678-ABCD-0123-0123-456789ABCDEF"}) {
    EXPECT_FALSE(ParseControllerGuid(bad, &g)) << bad;
  }
}

TEST(ScriptedControllers, EnumerationStopsWhereTheCallbackSays) {
  ScriptedControllers set;
  set.Add("A", kPad, {}, 1, 0);
  set.Add("B", kPad, {}, 1, 0);
  Seen seen;
  seen.stopAfter = 1;
  // The callback's false ends enumeration early, yet the set still answers kOk.
  EXPECT_EQ(set.EnumDevices(Collect, &seen), controller::kOk);
  EXPECT_EQ(seen.names, std::vector<std::string>{"A"});
  // enumResult scripts what EnumDevices answers. seen still holds "A" from the first call, and
  // this call's names are not checked.
  set.enumResult = controller::kFail;
  EXPECT_EQ(set.EnumDevices(Collect, &seen), controller::kFail);
}

TEST(ScriptedControllers, ObjectsComeAsAxesButtonsThenHatsWithTheirTypeWords) {
  ScriptedControllers set;
  // Three axes, two buttons and one hat: six objects, in that order. kOther comes back as
  // kGuidUnknown.
  set.Add("Pad", kPad, {ScriptedAxis::kX, ScriptedAxis::kSlider, ScriptedAxis::kOther}, 2, 1);
  std::unique_ptr<ControllerDevice> device;
  ASSERT_EQ(set.CreateDevice(kPad, device), controller::kOk);
  std::vector<ControllerObject> objects;
  ASSERT_EQ(device->EnumObjects(CollectObjects, &objects), controller::kOk);
  ASSERT_EQ(objects.size(), 6u);
  EXPECT_TRUE(objects[0].type == kGuidXAxis);
  EXPECT_TRUE(objects[1].type == kGuidSlider);
  EXPECT_TRUE(objects[2].type == kGuidUnknown);
  EXPECT_TRUE(objects[3].type == kGuidButton);
  EXPECT_TRUE(objects[5].type == kGuidPov);
  // A type word joins an object kind with an instance counted within that kind. The slider is the
  // second axis, so its instance is 1, and objects[4] is the second button, also instance 1.
  EXPECT_EQ(objects[1].typeWord, controller::MakeType(controller::kTypeAbsoluteAxis, 1));
  EXPECT_EQ(objects[4].typeWord, controller::MakeType(controller::kTypePushButton, 1));
  EXPECT_EQ(device->SetAxisRange(objects[1].typeWord, -16384, 16384), controller::kOk);
  // refusedRangeAxis names the axis instance whose range is refused, here the slider. A button's
  // type word is refused as well.
  set.Device(0)->refusedRangeAxis = 1;
  EXPECT_FALSE(controller::Succeeded(device->SetAxisRange(objects[1].typeWord, -16384, 16384)));
  EXPECT_FALSE(controller::Succeeded(device->SetAxisRange(objects[3].typeWord, -16384, 16384)));
}

TEST(ScriptedControllers, StateOnlyAfterAcquisitionAndNoneWhileUnplugged) {
  ScriptedControllers set;
  set.Add("Pad", kPad, {ScriptedAxis::kX}, 1, 1);
  // The scripted state is what GetState copies out once the device is acquired.
  set.Device(0)->state.x = 1234;
  std::unique_ptr<ControllerDevice> device;
  ASSERT_EQ(set.CreateDevice(kPad, device), controller::kOk);
  // openCount counts live devices: CreateDevice raises it to 1, and destroying the device at the
  // end brings it back to 0.
  EXPECT_EQ(set.Device(0)->openCount, 1);
  ControllerState state{};
  // Before Acquire, both Poll and GetState fail.
  EXPECT_FALSE(controller::Succeeded(device->Poll()));
  EXPECT_FALSE(controller::Succeeded(device->GetState(state)));
  ASSERT_EQ(device->Acquire(), controller::kOk);
  EXPECT_TRUE(controller::Succeeded(device->Poll()));
  ASSERT_EQ(device->GetState(state), controller::kOk);
  EXPECT_EQ(state.x, 1234);
  EXPECT_EQ(state.povs[0], 0xFFFFFFFFu);  // hats start centred
  // Once unplugged, both Poll and Acquire answer kInputLost rather than a plain failure.
  set.Device(0)->unplugged = true;
  EXPECT_EQ(device->Poll(), controller::kInputLost);
  EXPECT_EQ(device->Acquire(), controller::kInputLost);
  device.reset();
  EXPECT_EQ(set.Device(0)->openCount, 0);
}

TEST(ScriptedControllers, CapabilitiesReportTheObjectsUnlessScriptedOtherwise) {
  ScriptedControllers set;
  // Twelve buttons are asked for here, so caps reports the counts that were added.
  set.Add("Pad", kPad, {ScriptedAxis::kX, ScriptedAxis::kY}, 12, 1);
  std::unique_ptr<ControllerDevice> device;
  ASSERT_EQ(set.CreateDevice(kPad, device), controller::kOk);
  ControllerCaps caps;
  ASSERT_EQ(device->GetCapabilities(caps), controller::kOk);
  EXPECT_EQ(caps.axes, 2u);
  EXPECT_EQ(caps.buttons, 12u);
  EXPECT_EQ(caps.povs, 1u);
  // reportedAxes overrides the axis count in caps, whatever axes were added.
  set.Device(0)->reportedAxes = 10;
  ASSERT_EQ(device->GetCapabilities(caps), controller::kOk);
  EXPECT_EQ(caps.axes, 10u);
  // createResult makes CreateDevice fail, and the out pointer stays null.
  set.Device(0)->createResult = controller::kFail;
  std::unique_ptr<ControllerDevice> second;
  EXPECT_EQ(set.CreateDevice(kPad, second), controller::kFail);
  EXPECT_EQ(second, nullptr);
}

// The system's own controllers: DirectInput on Win32 starts and finds no controller on a machine
// without one; POSIX has none to open.
TEST(SystemControllers, StartWithoutAControllerAndReportNone) {
  std::unique_ptr<ControllerSystem> system;
  // The result is an int32_t code, tested with controller::Succeeded on Win32 and compared to
  // kNoSystem elsewhere.
  const int32_t result = detail::OpenSystemControllers(system);
#if defined(_WIN32)
  // std::hex prints a failing result code in hex.
  ASSERT_TRUE(controller::Succeeded(result)) << std::hex << result;
  ASSERT_NE(system, nullptr);
  Seen seen;
  EXPECT_TRUE(controller::Succeeded(system->EnumDevices(Collect, &seen)));
  // No names at all means that no controller is attached.
  EXPECT_TRUE(seen.names.empty());
#else
  EXPECT_EQ(result, controller::kNoSystem);
  EXPECT_EQ(system, nullptr);
#endif
}

}  // namespace
}  // namespace platform
