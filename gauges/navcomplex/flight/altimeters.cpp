#include "altimeters.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t VbePressureKnobTicks = 0;
VK_PROBE(VbePressureKnobTicks);
int32_t VbeAltitudeKnobTicks = 0;
VK_PROBE(VbeAltitudeKnobTicks);
int8_t VbeKnobStep = 1;
VK_PROBE(VbeKnobStep);
double Vbe1AltitudeSelect = 0.0;
VK_PROBE(Vbe1AltitudeSelect);
int32_t Vbe1Toggle = 0;
VK_PROBE(Vbe1Toggle);
int32_t Vbe1Pressure = 1013;
VK_PROBE(Vbe1Pressure);
int32_t UvoKnobTicks1 = 0;
VK_PROBE(UvoKnobTicks1);
int32_t UvoKnobTicks2 = 0;
VK_PROBE(UvoKnobTicks2);
int8_t UvoKnobStep = 1;
VK_PROBE(UvoKnobStep);

double SORB_koh_zad_pos = 1013.0;
VK_PROBE(SORB_koh_zad_pos);
double SORB_uvo_koh_zad_pos = 760.0;
VK_PROBE(SORB_uvo_koh_zad_pos);
int32_t SORB_azs_vbe_1 = 0;
VK_PROBE(SORB_azs_vbe_1);
int32_t SORB_azs_vbe_2 = 0;
VK_PROBE(SORB_azs_vbe_2);
int32_t VbeAlertTicks = 0;
VK_PROBE(VbeAlertTicks);
double UvoAltitude = 0.0;
VK_PROBE(UvoAltitude);

}  // namespace navcomplex
