#include "radio_alt.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t SORB_rv_5m_num1_azs_rv = 0;
VK_PROBE(SORB_rv_5m_num1_azs_rv);
int32_t SORB_rv_5m_num2_azs_rv = 0;
VK_PROBE(SORB_rv_5m_num2_azs_rv);
double SORB_rv_5m_num1_warn_alt = 200.0;
VK_PROBE(SORB_rv_5m_num1_warn_alt);
double SORB_rv_5m_num2_warn_alt = 200.0;
VK_PROBE(SORB_rv_5m_num2_warn_alt);
double SORB_rv_5m_num1_alt_0 = 1.5;
VK_PROBE(SORB_rv_5m_num1_alt_0);
double SORB_rv_5m_num2_alt_0 = 1.5;
VK_PROBE(SORB_rv_5m_num2_alt_0);
int32_t Rv5m1Alert = 0;
VK_PROBE(Rv5m1Alert);

int32_t Rv1Valid = 0;
VK_PROBE(Rv1Valid);
double AbsuRadioAltitude = 3000.0;
VK_PROBE(AbsuRadioAltitude);
}  // namespace navcomplex
