#include "absu_pitch.h"

#include "frame/probe.h"

namespace navcomplex {

double SORB_absu_v_zad = 0.0;
VK_PROBE(SORB_absu_v_zad);
double SORB_absu_glis_tang_sr = 0.0;
VK_PROBE(SORB_absu_glis_tang_sr);
double SORB_absu_vysota_zad = 0.0;
VK_PROBE(SORB_absu_vysota_zad);
double SORB_absu_m_zad = 0.0;
VK_PROBE(SORB_absu_m_zad);
double SORB_absu_glis_dif_usr = 0.0;
VK_PROBE(SORB_absu_glis_dif_usr);
double SORB_absu_glis_otkl_usr = 0.0;
VK_PROBE(SORB_absu_glis_otkl_usr);
double SORB_absu_glis_vy_sr = -3.5;
VK_PROBE(SORB_absu_glis_vy_sr);
double SORB_absu_glis_tang_zad = 0.0;
VK_PROBE(SORB_absu_glis_tang_zad);
double SORB_absu_m_tang_zad = 0.0;
VK_PROBE(SORB_absu_m_tang_zad);
double SORB_absu_h_tang_zad = 0.0;
VK_PROBE(SORB_absu_h_tang_zad);
double SORB_absu_v_tang_zad = 0.0;
VK_PROBE(SORB_absu_v_tang_zad);
double SORB_absu_uhod_tang_zad = 0.0;
VK_PROBE(SORB_absu_uhod_tang_zad);
double SORB_lin_dps_met = 0.0;
VK_PROBE(SORB_lin_dps_met);
double SORB_ra56_pos_f = 0.0;
VK_PROBE(SORB_ra56_pos_f);

double AbsuHeight614 = 0.0;
VK_PROBE(AbsuHeight614);
double AbsuElevatorDemand = 0.0;
VK_PROBE(AbsuElevatorDemand);
}  // namespace navcomplex
