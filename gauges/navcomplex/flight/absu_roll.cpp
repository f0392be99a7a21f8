#include "absu_roll.h"

#include "frame/probe.h"

namespace navcomplex {

double SORB_absu_kurs_zap = 0.0;
VK_PROBE(SORB_absu_kurs_zap);
double SORB_absu_kurs_zad = 0.0;
VK_PROBE(SORB_absu_kurs_zad);

double AbsuAileronDemand = 0.0;
VK_PROBE(AbsuAileronDemand);
}  // namespace navcomplex
