#include "recorder.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t SORB_msrp_key_1 = 0;
VK_PROBE(SORB_msrp_key_1);
int32_t SORB_msrp_key_2 = 0;
VK_PROBE(SORB_msrp_key_2);
int32_t SORB_msrp_key_3 = 0;
VK_PROBE(SORB_msrp_key_3);
int8_t SORB_msrp_pult_n0 = 0;
VK_PROBE(SORB_msrp_pult_n0);
int8_t SORB_msrp_pult_n1 = 8;
VK_PROBE(SORB_msrp_pult_n1);
int8_t SORB_msrp_pult_n2 = 1;
VK_PROBE(SORB_msrp_pult_n2);
int8_t SORB_msrp_pult_n3 = 0;
VK_PROBE(SORB_msrp_pult_n3);
int8_t SORB_msrp_pult_n4 = 4;
VK_PROBE(SORB_msrp_pult_n4);
int8_t SORB_msrp_pult_n5 = 2;
VK_PROBE(SORB_msrp_pult_n5);
int8_t SORB_msrp_pult_n6 = 0;
VK_PROBE(SORB_msrp_pult_n6);
int8_t SORB_msrp_pult_n7 = 0;
VK_PROBE(SORB_msrp_pult_n7);
int8_t SORB_msrp_pult_n8 = 4;
VK_PROBE(SORB_msrp_pult_n8);

}  // namespace navcomplex
