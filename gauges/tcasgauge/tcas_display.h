// The traffic displays: the four vertical-speed and traffic indicators "IVA_81A" (captain),
// "IVA_81A_2P" (second pilot), "IVA_81A_VC" (virtual cockpit) and "IVA_81A_Dop" (additional display
// in its own panel window), 160 mm each. Their marks and needle are elements; the traffic picture
// is drawn by the gauge callback on the draw service into the drawing element, a square of 330 x
// 330 display units (330 x 330 pixels here, so a unit is a pixel) with the own aircraft at its
// centre (165, 165).
//
// Reads from other systems: the threat logic's state (tcas_core): TcasWorking, TcasMode, TcasOwnFl,
//   TcasVsNeedle, TcasRaIndicationValue and the slots; the panel's range index, altitude window and
//   flight-level mode (tcas_panel).
// Owns:
//   TcasTrafficFlag1, TcasTrafficFlag2   the captain's and the second pilot's traffic flags (0/1),
//                                        both on at load; the threat logic turns both on whenever
//                                        a TA or RA is present in mode 6 or 7
// Publishes: the key event 0x103CA with 12321 (open or close the additional display's window)
//   when the window area is clicked.
#pragma once

#include <cstdint>
#include <string>

#include "frame/module_local.h"
#include "platform/drawing.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL tcasgauge {

extern int32_t TcasTrafficFlag1;
extern int32_t TcasTrafficFlag2;

inline constexpr uint32_t kKeyToggleAdditionalDisplay = 0x103CA;
inline constexpr int32_t kPictureUnits = 330;  // display units across the picture
inline constexpr int32_t kPictureCentre = 165;
inline constexpr int32_t kPictureEdge = 123;  // the largest display radius drawn

// The colours of the picture.
inline constexpr platform::Rgb kColourRa{240, 150, 70};
inline constexpr platform::Rgb kColourTa{217, 219, 78};
inline constexpr platform::Rgb kColourOther{210, 210, 210};
inline constexpr platform::Rgb kColourBackground{0, 0, 0};
inline constexpr platform::Rgb kColourTextBackground{8, 8, 8};

sdk::GaugeHeader* Iva81aGauge();
sdk::GaugeHeader* Iva81a2pGauge();
sdk::GaugeHeader* Iva81aVcGauge();
sdk::GaugeHeader* Iva81aDopGauge();

// The hundreds of feet of a relative altitude as its tag shows them: truncated, and one more
// when the feet beyond the whole hundreds exceed 50 (0 for a value that is no number).
int64_t TagHundreds(double relAltFt);
// The altitude tag of an intruder (relative altitude in ft, intruder above when positive): the
// hundreds of feet, rounded up above 50, with their sign ("+12", "-03"); in the flight-level mode
// at or above level 180 the intruder's own level ("FL360"). Empty for a value that is no number.
std::string IntruderTag(double relAltFt, bool flightLevelMode, int32_t ownFl);
// The own flight-level label: "FL350" in the flight-level mode at or above level 180, "FL---" in
// it below, blanks without it.
std::string OwnLevelLabel(bool flightLevelMode, int32_t ownFl);

// The traffic picture on a surface of width x height pixels, for the gauge whose traffic flag is
// given: what the gauge callback draws on the draw service.
void DrawTrafficPicture(platform::DrawingSurface& surface, int32_t width, int32_t height,
                        int32_t trafficFlag);

// The first drawing element (image flag 0x20) of a gauge's element tree, or null.
sdk::DrawingElement* FindDrawingElement(sdk::GaugeHeader* gauge);
// Paints a gauge's drawing element with the painter on the host's surface, then clears the
// element's top flag bit. The picture keeps a bitmap of its own from frame to frame, on which only
// what changed is drawn again, and shows it whole on the host's; the gauge callback has it let go
// of that when the gauge is opened or closed.
void PaintDrawingElement(sdk::GaugeHeader* gauge, platform::KeptPicture& picture,
                         void (*painter)(platform::DrawingSurface&, int32_t, int32_t));
// What a gauge callback does with its kept picture on a service: paints it on the draw service,
// and forgets it when the gauge is opened or closed.
void PictureService(sdk::GaugeHeader* gauge, int32_t service, platform::KeptPicture& picture,
                    void (*painter)(platform::DrawingSurface&, int32_t, int32_t));
// At deinitialisation: the indicators' pictures let go of the bitmaps they keep.
void TcasDisplayRelease();

}  // namespace tcasgauge
