#include "ark.h"

#include "frame/probe.h"

namespace navcomplex {

int8_t SORB_ark_1_vkl = 0;
VK_PROBE(SORB_ark_1_vkl);
int8_t SORB_ark_2_vkl = 0;
VK_PROBE(SORB_ark_2_vkl);
int32_t SORB_t_ark_1_key = 0;
VK_PROBE(SORB_t_ark_1_key);
int32_t SORB_t_ark_2_key = 0;
VK_PROBE(SORB_t_ark_2_key);
int8_t two_ark_1_pult_left_dig_s = 4;
VK_PROBE(two_ark_1_pult_left_dig_s);
int8_t two_ark_1_pult_left_dig_d = 1;
VK_PROBE(two_ark_1_pult_left_dig_d);
int8_t two_ark_1_pult_left_dig_0 = 40;
VK_PROBE(two_ark_1_pult_left_dig_0);
int8_t two_ark_1_pult_left_dig_dr = 0;
VK_PROBE(two_ark_1_pult_left_dig_dr);
int8_t two_ark_1_pult_right_dig_s = 2;
VK_PROBE(two_ark_1_pult_right_dig_s);
int8_t two_ark_1_pult_right_dig_d = 0;
VK_PROBE(two_ark_1_pult_right_dig_d);
int8_t two_ark_1_pult_right_dig_0 = 0;
VK_PROBE(two_ark_1_pult_right_dig_0);
int8_t two_ark_1_pult_right_dig_dr = 0;
VK_PROBE(two_ark_1_pult_right_dig_dr);
int8_t two_ark_2_pult_left_dig_s = 3;
VK_PROBE(two_ark_2_pult_left_dig_s);
int8_t two_ark_2_pult_left_dig_d = 6;
VK_PROBE(two_ark_2_pult_left_dig_d);
int8_t two_ark_2_pult_left_dig_0 = 80;
VK_PROBE(two_ark_2_pult_left_dig_0);
int8_t two_ark_2_pult_left_dig_dr = 0;
VK_PROBE(two_ark_2_pult_left_dig_dr);
int8_t two_ark_2_pult_right_dig_s = 4;
VK_PROBE(two_ark_2_pult_right_dig_s);
int8_t two_ark_2_pult_right_dig_d = 1;
VK_PROBE(two_ark_2_pult_right_dig_d);
int8_t two_ark_2_pult_right_dig_0 = 0;
VK_PROBE(two_ark_2_pult_right_dig_0);
int8_t two_ark_2_pult_right_dig_dr = 0;
VK_PROBE(two_ark_2_pult_right_dig_dr);
int32_t Ark1LoopButton = 0;
VK_PROBE(Ark1LoopButton);
int32_t Ark2LoopButton = 0;
VK_PROBE(Ark2LoopButton);

}  // namespace navcomplex
