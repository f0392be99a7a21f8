#include "gyros.h"

#include "frame/probe.h"

namespace navcomplex {

double SORB_cgv1_error_tang = 0.0;
VK_PROBE(SORB_cgv1_error_tang);
double SORB_cgv1_error_kren = 0.0;
VK_PROBE(SORB_cgv1_error_kren);
double SORB_cgv2_error_tang = 0.0;
VK_PROBE(SORB_cgv2_error_tang);
double SORB_cgv2_error_kren = 0.0;
VK_PROBE(SORB_cgv2_error_kren);
double SORB_cgv3_error_tang = 0.0;
VK_PROBE(SORB_cgv3_error_tang);
double SORB_cgv3_error_kren = 0.0;
VK_PROBE(SORB_cgv3_error_kren);
double Cgv1PitchErrorOut = 0.0;
VK_PROBE(Cgv1PitchErrorOut);
double Cgv1BankErrorOut = 0.0;
VK_PROBE(Cgv1BankErrorOut);
double Cgv2PitchErrorOut = 0.0;
VK_PROBE(Cgv2PitchErrorOut);
double Cgv2BankErrorOut = 0.0;
VK_PROBE(Cgv2BankErrorOut);
double Cgv3PitchErrorOut = 0.0;
VK_PROBE(Cgv3PitchErrorOut);
double Cgv3BankErrorOut = 0.0;
VK_PROBE(Cgv3BankErrorOut);
int32_t Cgv1Failed = 0;
VK_PROBE(Cgv1Failed);
int32_t Cgv2Failed = 0;
VK_PROBE(Cgv2Failed);
int32_t Cgv3Failed = 0;
VK_PROBE(Cgv3Failed);

}  // namespace navcomplex
