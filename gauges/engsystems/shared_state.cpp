/*
 * Defines the storage behind the air-conditioning, cabin and hydraulic-panel globals that
 * shared_state.h declares. Each definition is followed by VK_PROBE, so scenarios can set the value
 * from outside. Every value starts at zero except SkvOutsidePressure. The selector arrays are
 * zero-filled until something writes them.
 */
#include "shared_state.h"

#include "frame/probe.h"
#include "switch_stepping.h"

namespace engsystems {

// ---- Air conditioning and cabin ------------------------------------------------------------
double BleedPressure1 = 0.0;
VK_PROBE(BleedPressure1);
double BleedPressure2 = 0.0;
VK_PROBE(BleedPressure2);
double BleedPressure3 = 0.0;
VK_PROBE(BleedPressure3);
int32_t Bleed2KranIsOpen = 0;
VK_PROBE(Bleed2KranIsOpen);
// Starts at 1.0 atmosphere, not 0. With 760 mm Hg outside, ArdAt650For takes its 0.5 tolerance
// from the first tick. At 0 it would take the 2.0 tolerance.
double SkvOutsidePressure = 1.0;
VK_PROBE(SkvOutsidePressure);
double T_RgrT2 = 0.0;
VK_PROBE(T_RgrT2);
double T_RgrT3 = 0.0;
VK_PROBE(T_RgrT3);
double T_RgrT4 = 0.0;
VK_PROBE(T_RgrT4);
int32_t FrontDoorOpen = 0;
VK_PROBE(FrontDoorOpen);
int32_t AftDoorOpen = 0;
VK_PROBE(AftDoorOpen);
int32_t FrontCargoDoorOpen = 0;
VK_PROBE(FrontCargoDoorOpen);
int32_t AftCargoDoorOpen = 0;
VK_PROBE(AftCargoDoorOpen);
int32_t SkvSelector[kSkvSelectorCount] = {};
VK_PROBE(SkvSelector);
int32_t SkvSelectorMaxima[kSkvSelectorCount] = {};
VK_PROBE(SkvSelectorMaxima);

// ---- Hydraulic panel ------------------------------------------------------------------------
int32_t WarningLightsCheck = 0;
VK_PROBE(WarningLightsCheck);

// ---- Operations of systems not in the module yet --------------------------------------------

}  // namespace engsystems
