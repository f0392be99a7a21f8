#include "lights.h"

#include "frame/probe.h"

namespace navcomplex {

int8_t SORB_azs_fary_rezim_k = 0;
VK_PROBE(SORB_azs_fary_rezim_k);
int8_t SORB_azs_fary_rezim_f = 0;
VK_PROBE(SORB_azs_fary_rezim_f);
int32_t SORB_azs_fary_k = 0;
VK_PROBE(SORB_azs_fary_k);
int32_t SORB_azs_fary_f = 0;
VK_PROBE(SORB_azs_fary_f);
int32_t SORB_azs_fary_pol = 0;
VK_PROBE(SORB_azs_fary_pol);
int32_t AZS_KOLESO = 0;
VK_PROBE(AZS_KOLESO);
VK_PROBE_NAMED("SORB_azs_koleso", AZS_KOLESO);  // the name it is saved under
int32_t SORB_azs_koleso_kry = 1;
VK_PROBE(SORB_azs_koleso_kry);
int32_t NavLightsState = 0;
VK_PROBE(NavLightsState);
int32_t BeaconLightState = 0;
VK_PROBE(BeaconLightState);

}  // namespace navcomplex
