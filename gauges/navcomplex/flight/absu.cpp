#include "flight/absu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cockpit_vars.h"
#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/absu_pitch.h"
#include "flight/absu_roll.h"
#include "flight/absu_warnings.h"
#include "flight/altimeters.h"
#include "flight/autothrottle.h"
#include "flight/boosters.h"
#include "flight/gyros.h"
#include "flight/stabilizer.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/state_key.h"
#include "navigation/air_data.h"
#include "navigation/heading.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "sdk/panels.h"
#include "setup.h"
#include "tick_tokens.h"

namespace navcomplex {

double ApGainTable[kGainTableSize] = {};
VK_PROBE(ApGainTable);

double kren_kp = 3000.0, kren_kd = 700.0, kren_ki = 1.0, el_ogr = 50.0;
VK_PROBE(kren_kp);
VK_PROBE(kren_kd);
VK_PROBE(kren_ki);
VK_PROBE(el_ogr);
double tang_kp = 150.0, tang_kd = 30.0, tang_ki = 50.0, rv_ogr = 100.0;
VK_PROBE(tang_kp);
VK_PROBE(tang_kd);
VK_PROBE(tang_ki);
VK_PROBE(rv_ogr);
double rysk_kp = 150.0, rysk_kd = 200.0, rysk_ki = 100.0, rp_ogr = 20.0;
VK_PROBE(rysk_kp);
VK_PROBE(rysk_kd);
VK_PROBE(rysk_ki);
VK_PROBE(rp_ogr);
double ap_h_kp = 50.0, ap_h_kd = 50.0, ap_h_ki = 200.0;
VK_PROBE(ap_h_kp);
VK_PROBE(ap_h_kd);
VK_PROBE(ap_h_ki);
double ap_v_kp = 100.0, ap_v_kd = 200.0, ap_v_ki = 50.0;
VK_PROBE(ap_v_kp);
VK_PROBE(ap_v_kd);
VK_PROBE(ap_v_ki);
double ap_gl_kp = 200.0, ap_gl_kd = 40.0, ap_gl_ki = 20.0;
VK_PROBE(ap_gl_kp);
VK_PROBE(ap_gl_kd);
VK_PROBE(ap_gl_ki);
double ap_vor_kp = 28.0, ap_vor_kd = 16.0;
VK_PROBE(ap_vor_kp);
VK_PROBE(ap_vor_kd);
double ap_nvu_kp = 25.0, ap_nvu_kd = 250.0;
VK_PROBE(ap_nvu_kp);
VK_PROBE(ap_nvu_kd);
double ap_kurs_kp = 200.0, ap_kurs_kd = 30.0, ap_kurs_ki = 10.0;
VK_PROBE(ap_kurs_kp);
VK_PROBE(ap_kurs_kd);
VK_PROBE(ap_kurs_ki);
double ap_zah_kp = 16.0, ap_zah_kd = 28.0;
VK_PROBE(ap_zah_kp);
VK_PROBE(ap_zah_kd);
double x_ny_1 = 120.0, met_ny_0 = -20.0;
VK_PROBE(x_ny_1);
VK_PROBE(met_ny_0);

double AbsuFlareVsGain = 35.0;
VK_PROBE(AbsuFlareVsGain);
double AbsuFlareAccelGain = 40.0;
VK_PROBE(AbsuFlareAccelGain);
double AbsuFlarePitchLag = 40.0;
VK_PROBE(AbsuFlarePitchLag);
double AbsuSpeedLeadGain = 100.0;
VK_PROBE(AbsuSpeedLeadGain);
double AbsuSpeedRateLag = 150.0;
VK_PROBE(AbsuSpeedRateLag);
double AbsuGlideVsLag = 200.0;
VK_PROBE(AbsuGlideVsLag);
double AtSpeedErrorGain = 300.0;
VK_PROBE(AtSpeedErrorGain);
double AtLeverLag = 80.0;
VK_PROBE(AtLeverLag);

int32_t AbsuGainReloadRequest = 0;
VK_PROBE(AbsuGainReloadRequest);
int32_t AbsuGainApplyRequest = 0;
VK_PROBE(AbsuGainApplyRequest);
int32_t AbsuGainReloadLampTicks = 0;
VK_PROBE(AbsuGainReloadLampTicks);
int32_t AbsuPanelAutoCountdown = 0;
VK_PROBE(AbsuPanelAutoCountdown);
double UpsPercent = 0.0;
VK_PROBE(UpsPercent);

double AbsuDt = 0.0;
VK_PROBE(AbsuDt);
int64_t AbsuCounterPrevious = 0;
VK_PROBE(AbsuCounterPrevious);
int32_t AbsuSimRunning = 0;
VK_PROBE(AbsuSimRunning);
double AbsuSimSecondsPrevious = 0.0;
VK_PROBE(AbsuSimSecondsPrevious);
double AbsuTickValue = 0.0;
VK_PROBE(AbsuTickValue);

int32_t OnGround = 0;
VK_PROBE(OnGround);
double AbsuGroundHeading = 0.0;
VK_PROBE(AbsuGroundHeading);
double AbsuVsGlide = 0.0;
VK_PROBE(AbsuVsGlide);
double AbsuVsMs = 0.0;
VK_PROBE(AbsuVsMs);
double AbsuFlareVs = 0.0;
VK_PROBE(AbsuFlareVs);
double AbsuAltitude = 0.0;
VK_PROBE(AbsuAltitude);
double AbsuGyroHeading = 0.0;
VK_PROBE(AbsuGyroHeading);
double AbsuHostBank = 0.0;
VK_PROBE(AbsuHostBank);
double AbsuBank = 0.0;
VK_PROBE(AbsuBank);
double AbsuPitch = 0.0;
VK_PROBE(AbsuPitch);
double AbsuMach = 0.0;
VK_PROBE(AbsuMach);
double AbsuIasKmh = 0.0;
VK_PROBE(AbsuIasKmh);
double AbsuYawInput = 0.0;
VK_PROBE(AbsuYawInput);
double AbsuHostPitch = 0.0;
VK_PROBE(AbsuHostPitch);
int32_t AbsuGearHandleZero = 0;
VK_PROBE(AbsuGearHandleZero);
int32_t AbsuToken868Flag = 0;
VK_PROBE(AbsuToken868Flag);
double AbsuFlaps = 0.0;
VK_PROBE(AbsuFlaps);
double AbsuXchg89Value = 0.0;
VK_PROBE(AbsuXchg89Value);
double AbsuElevatorToken = 0.0;
VK_PROBE(AbsuElevatorToken);

double AbsuMachTurb = 0.0;
VK_PROBE(AbsuMachTurb);
double AbsuMachFiltered = 0.0;
VK_PROBE(AbsuMachFiltered);
double AbsuMachLead = 0.0;
VK_PROBE(AbsuMachLead);
double AbsuIasFiltered = 0.0;
VK_PROBE(AbsuIasFiltered);
double AbsuIasTurb = 0.0;
VK_PROBE(AbsuIasTurb);
double AbsuIasLead = 0.0;
VK_PROBE(AbsuIasLead);

double AbsuRollRate = 0.0;
VK_PROBE(AbsuRollRate);
double AbsuPitchRate = 0.0;
VK_PROBE(AbsuPitchRate);
double AbsuPitchRateRaw = 0.0;
VK_PROBE(AbsuPitchRateRaw);
double AbsuVsRate = 0.0;
VK_PROBE(AbsuVsRate);
double AbsuVsRateRaw = 0.0;
VK_PROBE(AbsuVsRateRaw);
double AbsuVsAccelLagged = 0.0;
VK_PROBE(AbsuVsAccelLagged);
double AbsuIasRateRaw = 0.0;
VK_PROBE(AbsuIasRateRaw);
double AbsuIasRate = 0.0;
VK_PROBE(AbsuIasRate);
double AbsuIasTurbRateRaw = 0.0;
VK_PROBE(AbsuIasTurbRateRaw);
double AbsuIasTurbRate = 0.0;
VK_PROBE(AbsuIasTurbRate);
double AbsuMachRateRaw = 0.0;
VK_PROBE(AbsuMachRateRaw);
double AbsuMachRate = 0.0;
VK_PROBE(AbsuMachRate);
double AbsuMachTurbRateRaw = 0.0;
VK_PROBE(AbsuMachTurbRateRaw);
double AbsuMachTurbRate = 0.0;
VK_PROBE(AbsuMachTurbRate);
double AbsuRollRateInput = 0.0;
VK_PROBE(AbsuRollRateInput);
double AbsuPitchRateInput = 0.0;
VK_PROBE(AbsuPitchRateInput);
double AbsuVsRateInput = 0.0;
VK_PROBE(AbsuVsRateInput);
double AbsuIasRateInput = 0.0;
VK_PROBE(AbsuIasRateInput);
double AbsuIasTurbRateInput = 0.0;
VK_PROBE(AbsuIasTurbRateInput);
double AbsuMachRateInput = 0.0;
VK_PROBE(AbsuMachRateInput);
double AbsuMachTurbRateInput = 0.0;
VK_PROBE(AbsuMachTurbRateInput);

double AbsuTickPrevious = 0.0;
VK_PROBE(AbsuTickPrevious);
int32_t AbsuPowerSwitchPrevious = 0;
VK_PROBE(AbsuPowerSwitchPrevious);
int32_t AbsuPoweredPrevious = 0;
VK_PROBE(AbsuPoweredPrevious);
int32_t AbsuBusPowerPrevious = 0;
VK_PROBE(AbsuBusPowerPrevious);

namespace {

constexpr char kConfigFile[] = "\\gauges\\Vk730m_cfg\\vk730_gau.cfg";
constexpr char kGainFile[] = "\\gauges\\vk730m_cfg\\ap\\ap_k.dat";
constexpr double kStallStepSeconds = 0.055;
constexpr int32_t kPanelAutoStart = 35;       // updates
constexpr int32_t kPanelAutoOpenAt = 25;      // the 11th update of 35
constexpr int32_t kPanelAutoCloseAt = 2;      // the 33rd
constexpr int32_t kGainReloadLampTicks = 18;  // one second
constexpr double kXNy1Replacement = 120.0;    // the manual pitch damper divides by it
constexpr double kDegreesPerRadian = 57.29577951308232;

// The working coefficients, in the order of the table's named cells.
const std::array<double*, 32> kCoefficients = {
    &kren_kp,   &kren_kd,   &kren_ki,   &el_ogr,    &tang_kp,    &tang_kd,    &tang_ki,
    &rv_ogr,    &rysk_kp,   &rysk_kd,   &rysk_ki,   &rp_ogr,     &ap_h_kp,    &ap_h_kd,
    &ap_h_ki,   &ap_v_kp,   &ap_v_kd,   &ap_v_ki,   &ap_gl_kp,   &ap_gl_kd,   &ap_gl_ki,
    &ap_vor_kp, &ap_vor_kd, &ap_nvu_kp, &ap_nvu_kd, &ap_kurs_kp, &ap_kurs_kd, &ap_kurs_ki,
    &ap_zah_kp, &ap_zah_kd, &x_ny_1,    &met_ny_0};

// Reads the coefficient file into the table when it holds a complete, finite table; a file
// that is missing, short or unreadable changes nothing.
bool ReadGainFile(double (&table)[kGainTableSize]) {
  std::FILE* file = platform::OpenFile(ConfigPath(kGainFile), "rb");
  if (file == nullptr) return false;
  std::array<unsigned char, kGainFileBytes> bytes{};
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  std::array<double, kGainTableSize> parsed{};
  if (!ParseGainTable(std::span(bytes.data(), got), parsed)) return false;
  std::copy(parsed.begin(), parsed.end(), table);
  return true;
}

void FixXNy1(double (&table)[kGainTableSize]) {
  if (table[kXNy1Cell] == 0.0) table[kXNy1Cell] = kXNy1Replacement;
}

// Token records the frame reads, by the simulator's numbers.
sdk::MODULE_VAR TickVar = {1, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR OnGroundVar = {60, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR AirspeedVar = {61, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR VsGlideVar = {65, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR YawInputVar = {69, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR PitchVar = {77, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR BankVar = {79, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR GroundHeadingVar = {86, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SimAutopilotVar = {103, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR ElevatorVar = {317, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Xchg89Var = {318, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR GearHandleVar = {331, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR VerticalSpeedVar = {556, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SimSecondsVar = {604, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Token868Var = {868, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR FlapsVar = {907, nullptr, 0, 0.0, 0.0};

// A token read through the lookup service `lookup` (taken once by a caller that reads several in
// a row); without the service the record keeps the value it had.
double Token(frame::host::TokenLookup lookup, sdk::MODULE_VAR& var) {
  lookup(&var);
  return var.var_value;
}

double Token(sdk::MODULE_VAR& var) {
  frame::host::lookup_var(&var);
  return var.var_value;
}

// A token truncated to an integer; one that cannot be leaves the global as it was.
void TokenAsInt(frame::host::TokenLookup lookup, sdk::MODULE_VAR& var, int32_t& out) {
  int32_t value = 0;
  if (frame::CheckedTrunc(Token(lookup, var), value)) out = value;
}

void SendPanelWindows(bool reverse) {
  if (reverse) {
    for (auto it = kAutoPanelWindows.rbegin(); it != kAutoPanelWindows.rend(); ++it) {
      frame::host::trigger_key_event(kKeyPanelWindowToggle, *it);
    }
  } else {
    for (uint32_t ident : kAutoPanelWindows) {
      frame::host::trigger_key_event(kKeyPanelWindowToggle, ident);
    }
  }
}

// Block 3: the panel windows open at the 11th update after init and close at the 33rd.
void PanelAutoOpening() {
  if (AbsuPanelAutoCountdown == kPanelAutoOpenAt) SendPanelWindows(false);
  if (AbsuPanelAutoCountdown > 0) {
    --AbsuPanelAutoCountdown;
    if (AbsuPanelAutoCountdown == kPanelAutoCloseAt) SendPanelWindows(true);
  }
}

// Block 4: the step of this update, whether simulation time moves, and the simulator's own
// autopilot kept off.
void Timing() {
  const uint64_t frequency = platform::CounterFrequency();
  const uint64_t counter = platform::QueryCounter();
  AbsuDt = AbsuStep(static_cast<int64_t>(counter) - AbsuCounterPrevious,
                    static_cast<int64_t>(frequency));
  AbsuCounterPrevious = static_cast<int64_t>(counter);

  TakeSimSeconds(SimSecondsVar);
  const double now = SimSecondsVar.var_value;
  AbsuSimRunning = now != AbsuSimSecondsPrevious ? 1 : 0;
  AbsuSimSecondsPrevious = now;
  if (Token(SimAutopilotVar) == 1.0) frame::host::trigger_key_event(kKeySimAutopilotOff, 0);
}

// The physical ranges of the speeds the input signals take from the simulator.
constexpr double kVsMaxMs = 500.0;     // vertical speed, m/s
constexpr double kIasMinKmh = -200.0;  // indicated airspeed, km/h
constexpr double kIasMaxKmh = 2000.0;

double BankOfToken(double degrees) { return degrees > 180.0 ? degrees - 360.0 : degrees; }

// Block 6: the input signals and the speed and Mach conditioning.
void InputSignals() {
  const double r = AbsuSimRunning;
  // The simulator's lookup service, taken once for the thirteen tokens.
  const auto lookup = frame::host::LookupService();
  TokenAsInt(lookup, OnGroundVar, OnGround);
  AbsuGroundHeading = Token(lookup, GroundHeadingVar);
  AbsuVsGlide = Token(lookup, VsGlideVar) / 256.0;
  // The values below feed the lags and rate signals: one outside its physical range (or no
  // number) is not taken, the last good one stays.
  frame::SetInRange(AbsuVsMs, Token(lookup, VerticalSpeedVar) * 0.3048, -kVsMaxMs, kVsMaxMs);
  // The host pitch of the previous update, before this update's is read.
  AbsuFlareVs = AbsuVsMs * std::cos(AbsuHostPitch / kDegreesPerRadian);
  AbsuAltitude = UvoAltitude;
  AbsuGyroHeading = TksGpkHeading;
  frame::SetInRange(AbsuHostBank, BankOfToken(Token(lookup, BankVar)), -360.0, 360.0);
  AbsuBank = AbsuAvgBank;
  AbsuPitch = AbsuAvgPitch;
  AbsuMach = SvsOutput2;
  frame::SetInRange(AbsuIasKmh, Token(lookup, AirspeedVar) * 1.852, kIasMinKmh, kIasMaxKmh);
  AbsuYawInput = Token(lookup, YawInputVar);
  frame::SetInRange(AbsuHostPitch, Token(lookup, PitchVar), -360.0, 360.0);
  AbsuGearHandleZero = Token(lookup, GearHandleVar) == 0.0 ? 1 : 0;
  TokenAsInt(lookup, Token868Var, AbsuToken868Flag);
  AbsuFlaps = Token(lookup, FlapsVar);
  AbsuXchg89Value = Token(lookup, Xchg89Var);
  AbsuElevatorToken = Token(lookup, ElevatorVar);

  // Each line takes the values of the lines above and the previous values on its right.
  const double machFilteredBefore = AbsuMachFiltered;
  const double iasLeadBefore = AbsuIasLead;
  AbsuMachTurb =
      (AbsuMach - machFilteredBefore) * AbsuSpeedLeadGain * 5e-6 * r + machFilteredBefore;
  AbsuMachFiltered = LagStep(AbsuMachFiltered, AbsuMach, 0.15 * r);
  AbsuMachLead = LagStep(AbsuMachLead, AbsuMach, 0.55 * r);
  AbsuIasFiltered = LagStep(AbsuIasFiltered, AbsuIasKmh, 0.15 * r);
  AbsuIasTurb = (AbsuIasKmh - iasLeadBefore) * AbsuSpeedLeadGain * 1e-5 * r + AbsuIasFiltered;
  AbsuIasLead = (AbsuIasKmh - iasLeadBefore) * 0.55 * r + AbsuIasFiltered;
}

// One rate signal: recomputed only when its input moved since the previous update.
void RateOf(double input, double& kept, double gain, double limit, double& rate) {
  if (input != kept) rate = DifferenceRate(input, kept, gain, AbsuDt, limit);
  kept = input;
}

// Block 8: the rate signals.
void RateSignals() {
  const double r = AbsuSimRunning;
  RateOf(AbsuHostBank, AbsuRollRateInput, 2.5, 150.0, AbsuRollRate);

  AbsuPitchRateRaw = DifferenceRate(AbsuHostPitch, AbsuPitchRateInput, 1.0, AbsuDt, 10.0);
  RateOf(AbsuHostPitch, AbsuPitchRateInput, 25.0, 50.0, AbsuPitchRate);

  RateOf(AbsuVsMs, AbsuVsRateInput, 100.0, HUGE_VAL, AbsuVsRateRaw);
  AbsuVsAccelLagged = LagStep(AbsuVsAccelLagged, 0.1 * AbsuVsRateRaw, 0.2 * r);
  AbsuVsRate = std::clamp(AbsuVsRateRaw, -50.0, 50.0);

  const double turbLag = AbsuSpeedRateLag * 0.0004 * r;
  RateOf(AbsuIasLead, AbsuIasRateInput, 10.0, 100.0, AbsuIasRateRaw);
  AbsuIasRate = LagStep(AbsuIasRate, AbsuIasRateRaw, 0.04 * r);
  RateOf(AbsuIasTurb, AbsuIasTurbRateInput, 10.0, 100.0, AbsuIasTurbRateRaw);
  AbsuIasTurbRate = LagStep(AbsuIasTurbRate, AbsuIasTurbRateRaw, turbLag);
  RateOf(AbsuMachLead, AbsuMachRateInput, 10.0, 0.15, AbsuMachRateRaw);
  AbsuMachRate = LagStep(AbsuMachRate, AbsuMachRateRaw, 0.04 * r);
  RateOf(AbsuMachTurb, AbsuMachTurbRateInput, 10.0, 0.15, AbsuMachTurbRateRaw);
  AbsuMachTurbRate = LagStep(AbsuMachTurbRate, AbsuMachTurbRateRaw, turbLag);
}

// Block 20: the coefficient file read again when asked, and the table put in use when asked.
void GainReloadAndApply() {
  if (AbsuGainReloadLampTicks > 0) --AbsuGainReloadLampTicks;
  if (AbsuGainReloadRequest == 1) {
    if (ReadGainFile(ApGainTable)) {
      AbsuGainReloadLampTicks = kGainReloadLampTicks;
      AbsuGainApplyRequest = 1;
    }
    AbsuGainReloadRequest = 0;
  }
  FixXNy1(ApGainTable);
  if (AbsuGainApplyRequest == 1) {
    for (std::size_t i = 0; i < kNamedGainCells.size(); ++i) {
      *kCoefficients[i] = ApGainTable[kNamedGainCells[i].Index()];
    }
    AbsuGainApplyRequest = 0;
  }
}

}  // namespace

double AbsuStep(int64_t counts, int64_t frequency) {
  const double step = static_cast<double>(counts) / static_cast<double>(frequency);
  // Written so that a step that is not a number counts as a stall too.
  return step > 0.0 && step <= 1.0 ? step : kStallStepSeconds;
}

int32_t PanelAutoCountdownOf(const char* text) {
  int32_t value = 0;
  if (!frame::CheckedTrunc(std::strtod(text, nullptr), value)) value = 0;
  return value == 1 ? kPanelAutoStart : 0;
}

double DifferenceRate(double now, double before, double gain, double dt, double limit) {
  return std::clamp((now - before) * gain / dt, -limit, limit);
}

bool AbsuSendAxisKey(uint32_t eventId, double value) {
  int32_t word = 0;
  if (!frame::CheckedTrunc(value, word)) return false;
  frame::host::trigger_key_event(eventId, static_cast<uint32_t>(word));
  return true;
}

void AbsuInit() {
  AbsuGainApplyRequest = 1;
  AbsuGainReloadRequest = 1;
  // The working coefficients still hold their built-in values here.
  if (!ReadGainFile(ApGainTable)) {
    for (std::size_t i = 0; i < kNamedGainCells.size(); ++i) {
      ApGainTable[kNamedGainCells[i].Index()] = *kCoefficients[i];
    }
  }
  FixXNy1(ApGainTable);

  char text[16] = {};
  platform::GetProfileString("system", "panel_auto", "1", text, sizeof text,
                             ConfigPath(kConfigFile));
  AbsuPanelAutoCountdown = PanelAutoCountdownOf(text);
  platform::GetProfileString("system", "ups_percent", "67", text, sizeof text,
                             ConfigPath(kConfigFile));
  // The stabilizer indicator's scale, percent; anything else takes the default.
  UpsPercent = frame::ReadConfigNumber(text, frame::KeyRange::Finite(0, 100), 67.0);

  int64_t tick = 0;
  if (!frame::CheckedTrunc(Token(TickVar), tick)) tick = 0;
  GyrosStart(tick);

  frame::host::trigger_key_event(kKeyStabilizer, 0);
}

void AbsuUpdate() {
  // 1.
  AbsuPowerUpdate();
  // 2. The attitude comparator's power.
  BkkPowerUpdate();
  // 3.
  PanelAutoOpening();
  // 4.
  Timing();
  TakeTickCounter(TickVar);
  AbsuTickValue = TickVar.var_value;
  // 5. Boosters and actuator channels, which the mode logic and the laws of this update test.
  BoostersUpdate();
  // 6.
  InputSignals();
  AtAxesUpdate();
  AbsuWheelInput();
  AbsuColumnInput();
  // 7. After the boosters, which its degradations test, and the wheel and column, which override.
  // The autopilot's rules in their order, the autothrottle's at their places among them: its
  // commands after the glide-slope request, its bus power after the rules of an unpowered
  // autopilot, the end of go-around thrust before the go-around is armed.
  AbsuModeRequestsUpdate();
  AtCommandsUpdate();
  AbsuLateralRequestsUpdate();
  AbsuPowerUpRulesUpdate();
  AtBusPowerUpdate();
  AbsuDisconnectRulesUpdate();
  AtGoAroundEndUpdate();
  AbsuGoAroundRulesUpdate();
  // 8.
  RateSignals();
  // 9, 10. The laws fly the bank and pitch targets of the previous update's block 13.
  AbsuRollChannelUpdate();
  AbsuPitchChannelUpdate();
  // 11.
  StabilizerUpdate();
  // 12. Yaw damper, rudder and nose-wheel steering; then the actuator loads of all three axes.
  YawDamperUpdate();
  NoseWheelUpdate();
  ActuatorLoadsUpdate();
  // 13. The heading law first; the capture after the glide-slope reference; the radio laws
  // after the heading source and the flare.
  AbsuHeadingLawUpdate();
  AbsuPitchReferencesUpdate();
  AbsuGlideCaptureUpdate();
  AbsuHsiSourceUpdate();
  AbsuLandingUpdate();
  AbsuFlareBankUpdate();
  AbsuFlarePitchUpdate();
  AbsuRadioBankLawsUpdate();
  // 14.
  AbsuEngagedModesUpdate();
  AbsuRollDirectorUpdate();
  AbsuPitchDirectorUpdate();
  // 15. The vertical gyros: their averages reach the laws at the next update.
  GyrosUpdate();
  // 16.
  AutothrottleUpdate();
  // 17. After the autothrottle, whose levers put out the deviation lamps.
  AbsuWarningsUpdate();
  // 18.
  AbsuNvuLatchUpdate();
  // 19. The power-up chime first: its event is consumed with the others.
  AbsuPowerUpChime();
  AbsuAlertsUpdate();
  // 20.
  GainReloadAndApply();
  // 21.
  AbsuTickPrevious = AbsuTickValue;
  AbsuPowerSwitchPrevious = AZS_SAU_STU;
  AbsuPoweredPrevious = AbsuPowered;
  AbsuBusPowerPrevious = BusPower;
}

}  // namespace navcomplex
