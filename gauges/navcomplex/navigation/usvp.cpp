/*
 * Builds the USVP gauge from three elements: a static face, a two-picture mode lamp and one
 * needle. The lamp's picture is the mode value itself. The needle's angle is recomputed in its
 * draw callback and stored in UsvpNeedleAngle. One click area toggles the mode, and a tooltip
 * names the current mode.
 */
#include "navigation/usvp.h"

#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "navigation/air_data.h"
#include "navigation/doppler.h"
#include "power_feed.h"

namespace navcomplex {

int32_t SORB_usvp_rezim = 0;
VK_PROBE(SORB_usvp_rezim);
double UsvpNeedleAngle = 0.0;
VK_PROBE(UsvpNeedleAngle);

namespace {

// Bitmap resource ids.
constexpr uint32_t kBmpUsvp = 0x2070;
constexpr uint32_t kBmpUsvpModeLamp = 0x2071;
constexpr uint32_t kBmpUsvpNeedle = 0x2072;

double ModeLampFrame(sdk::ElementHeader*) { return SORB_usvp_rezim; }

// Evaluated when the gauge draws.
double NeedleAngle(sdk::ElementHeader*) {
  // Ground-speed mode follows the Doppler unless it has failed outside test mode. Airspeed mode
  // follows only while air data is powered. In every other case, including a mode value other than
  // 0 or 1, the last angle stays.
  if (SORB_usvp_rezim == 0 && !(DissFailed == 1 && DissTestMode == 0)) {
    UsvpNeedleAngle = UsvpAngleOf(UsvpGroundSpeed);
  } else if (SORB_usvp_rezim == 1 && SvsPowered == 1) {
    UsvpNeedleAngle = UsvpAngleOf(UsvpTrueAirspeed);
  }
  return UsvpNeedleAngle;
}

int32_t ModeToggle(sdk::PixPoint*, uint32_t) {
  // 1 becomes 0 and any other value becomes 1.
  SORB_usvp_rezim = SORB_usvp_rezim == 1 ? 0 : 1;
  return 1;
}

const char* ModeText(double) { return SORB_usvp_rezim == 1 ? "TAS" : "Groundspeed"; }

}  // namespace

// For example, 250 km/h gives 250 × 0.36 − 90 = 0°, and 0 km/h gives −90°.
double UsvpAngleOf(double speed) { return speed * 0.36 - 90.0; }

sdk::GaugeHeader* UsvpGauge() {
  // The static is built once, at the first call, and every later call returns the same header.
  static frame::Gauge gauge({
      .name = "USVP",
      .sizeMm = 150,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpUsvp},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpUsvpModeLamp,
               .x = 121,
               .y = 183,
               .flags = sdk::kImageUseTransparency | sdk::kImageUseErase | sdk::kImageUseBright,
               .callback = frame::Shielded<ModeLampFrame>,
               .pictures = 2},
              {.kind = sdk::kElementNeedle,
               .bitmap = kBmpUsvpNeedle,
               .x = 150,
               .y = 150,
               .pivotX = 10,
               .pivotY = 10,
               .flags = sdk::kImageUseTransparency | sdk::kImageUseErase | sdk::kImageNoRotation,
               .callback = frame::Shielded<NeedleAngle>},
          },
      .mouse =
          frame::InGaugePixels({
              frame::MouseParent(),
              frame::MouseParent(120, 293, 60, 60),
              frame::MouseTooltip("USVP Mode (%1!s!)", {{.text = frame::Shielded<ModeText>}}),
              frame::MouseChild(120, 293, 60, 60, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<ModeToggle>),
              frame::MouseParentEnd(),
              frame::MouseParentEnd(),
          }),
  });
  return gauge.header();
}

}  // namespace navcomplex
