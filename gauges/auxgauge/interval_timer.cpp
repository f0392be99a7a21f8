/*
 * Each Start and Elapsed call reads simulation seconds afresh from host token 604; the timer keeps
 * only its start time and running flag.
 */
#include "interval_timer.h"

#include "frame/host.h"

namespace auxgauge {
namespace {

double SimulationSeconds() {
  sdk::MODULE_VAR token604 = {604, nullptr, 0, 0.0, 0.0};
  frame::host::lookup_var(&token604);
  return token604.var_value;
}

}  // namespace

void AuxIntervalTimer::Start() {
  startSeconds = SimulationSeconds();
  running = 1;
}

double AuxIntervalTimer::Elapsed() const {
  return running != 0 ? SimulationSeconds() - startSeconds : 0.0;
}

}  // namespace auxgauge
