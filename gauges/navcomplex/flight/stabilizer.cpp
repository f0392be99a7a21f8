#include "stabilizer.h"

#include "frame/probe.h"

namespace navcomplex {

double SORB_stab_pos_zad = 0.0;
VK_PROBE(SORB_stab_pos_zad);
int8_t SORB_absu_zad_stab = 0;
VK_PROBE(SORB_absu_zad_stab);
int32_t SORB_absu_zad_stab_ruchn = 0;
VK_PROBE(SORB_absu_zad_stab_ruchn);

}  // namespace navcomplex
