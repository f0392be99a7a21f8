#include "altimeters.h"

#include "frame/probe.h"

namespace navcomplex {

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
