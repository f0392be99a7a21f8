#include "nvu_panels.h"

#include "frame/probe.h"
#include "navigation/nvu.h"
#include "shared_state.h"

namespace navcomplex {

int32_t SORB_nvu_v51_key_set = 0;
VK_PROBE(SORB_nvu_v51_key_set);
int32_t SORB_nvu_v51_key_scisl = 0;
VK_PROBE(SORB_nvu_v51_key_scisl);
int32_t SORB_nvu_v51_key_korr = 0;
VK_PROBE(SORB_nvu_v51_key_korr);
int8_t SORB_nvu_v51_per_left = 0;
VK_PROBE(SORB_nvu_v51_per_left);
int8_t SORB_nvu_v51_per_lbu = 0;
VK_PROBE(SORB_nvu_v51_per_lbu);
int32_t SORB_nvu_smena_trig = 0;
VK_PROBE(SORB_nvu_smena_trig);
int32_t SORB_nvu_v52_d_on = 0;
VK_PROBE(SORB_nvu_v52_d_on);
int32_t Ip3PowerSwitch = 0;
VK_PROBE(Ip3PowerSwitch);
int32_t Ip3ScaleSwitch = 0;
VK_PROBE(Ip3ScaleSwitch);
int8_t NvuV51SelectorCopy = 0;
VK_PROBE(NvuV51SelectorCopy);
int32_t NvuV51SpeedLamp = 0;
VK_PROBE(NvuV51SpeedLamp);
int32_t NvuV51CorrectionLamp = 0;
VK_PROBE(NvuV51CorrectionLamp);

void NvuV51PultUpdate() {
  NvuV51SpeedLamp = NvuSpeedValid;
  // The preset at 0 arms a manual set change; turned on to -1 with a speed source it requests one
  // change, served by the computer at its next run. The knob must return to 0 before the next.
  if (SORB_nvu_v51_per_lbu == 0) {
    SORB_nvu_smena_trig = 1;
  } else if (SORB_nvu_v51_per_lbu == -1 && SORB_nvu_smena_trig == 1 && NvuSpeedValid == 1) {
    SORB_nvu_smena_kompl = 1;
    SORB_nvu_smena_trig = 0;
  }
  NvuDeadReckoningOn = SORB_nvu_v51_key_scisl;
  NvuCorrectionSwitch = SORB_nvu_v51_key_korr;
  NvuV51SelectorCopy = SORB_nvu_v51_per_left;
  NvuTurnPreset = SORB_nvu_v51_per_lbu;
  NvuV51CorrectionLamp = NvuRsbnCorrectionOn;
}

}  // namespace navcomplex
