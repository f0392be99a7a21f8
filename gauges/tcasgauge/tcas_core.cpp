#include "tcas_core.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "sdk/panels.h"
#include "tcas_config.h"
#include "tcas_display.h"
#include "tcas_formulas.h"
#include "tcas_panel.h"
#include "traffic.h"

namespace tcasgauge {

double TcasOwnVsMs = 0.0;
VK_PROBE(TcasOwnVsMs);
double TcasOwnVsFpm = 0.0;
VK_PROBE(TcasOwnVsFpm);
double TcasVsNeedle = 0.0;
VK_PROBE(TcasVsNeedle);
double TcasRadioAltFt = 0.0;
VK_PROBE(TcasRadioAltFt);
double TcasOwnHeading = 0.0;
VK_PROBE(TcasOwnHeading);
double TcasTrueAltFt = 0.0;
VK_PROBE(TcasTrueAltFt);
double TcasOwnLat = 0.0;
VK_PROBE(TcasOwnLat);
double TcasOwnLon = 0.0;
VK_PROBE(TcasOwnLon);
double TcasAltimeterMmHg = 0.0;
VK_PROBE(TcasAltimeterMmHg);
double TcasPressureAltFt = 0.0;
VK_PROBE(TcasPressureAltFt);
double TcasSpeedKt = 0.0;
VK_PROBE(TcasSpeedKt);
double TcasGroundSpeedKt = 0.0;
VK_PROBE(TcasGroundSpeedKt);
double TcasSimTime = 0.0;
VK_PROBE(TcasSimTime);
double TcasAltCorrection = 0.0;
VK_PROBE(TcasAltCorrection);
double TcasDisplayScale = 0.0;
VK_PROBE(TcasDisplayScale);
int32_t TcasOwnFl = 0;
VK_PROBE(TcasOwnFl);

int32_t TcasPowered = 0;
VK_PROBE(TcasPowered);
int32_t TcasWorking = 0;
VK_PROBE(TcasWorking);
int32_t TcasPaused = 0;
VK_PROBE(TcasPaused);
int32_t TcasStartupTicks = kStartupTicks;
VK_PROBE(TcasStartupTicks);
int32_t TcasPultKeyOld = 0;
VK_PROBE(TcasPultKeyOld);
int32_t TcasMode = 0;
VK_PROBE(TcasMode);
int32_t TcasTestTicks = 0;
VK_PROBE(TcasTestTicks);
int32_t TcasLowAltTaOnly = 0;
VK_PROBE(TcasLowAltTaOnly);
int32_t TcasDescendInhibit = 0;
VK_PROBE(TcasDescendInhibit);
int32_t TcasIncreaseDescentInhibit = 0;
VK_PROBE(TcasIncreaseDescentInhibit);
int32_t TcasLowAltTrafficInhibit = 0;
VK_PROBE(TcasLowAltTrafficInhibit);
int32_t TcasAgeTicks = 0;
VK_PROBE(TcasAgeTicks);
int32_t TcasSensitivityTicks = 0;
VK_PROBE(TcasSensitivityTicks);
int32_t TcasFlDividerTicks = 0;
VK_PROBE(TcasFlDividerTicks);

int32_t TcasSensLevel = 0;
VK_PROBE(TcasSensLevel);
double TcasRaTau = 0.0;
VK_PROBE(TcasRaTau);
double TcasTaTau = 0.0;
VK_PROBE(TcasTaTau);
double TcasDmod = 0.0;
VK_PROBE(TcasDmod);
double TcasAlim = 0.0;
VK_PROBE(TcasAlim);
double TcasZthrTa = 0.0;
VK_PROBE(TcasZthrTa);
double TcasZthrRa = 0.0;
VK_PROBE(TcasZthrRa);

char TcasSlotTag[kSlotCount][kTagSize];
VK_PROBE(TcasSlotTag);
int32_t TcasSlotAge[kSlotCount];
VK_PROBE(TcasSlotAge);
int32_t TcasSlotClass[kSlotCount];
VK_PROBE(TcasSlotClass);
int32_t TcasSlotType[kSlotCount];
VK_PROBE(TcasSlotType);
int32_t TcasSlotShown[kSlotCount];
VK_PROBE(TcasSlotShown);
double TcasSlotLat[kSlotCount];
VK_PROBE(TcasSlotLat);
double TcasSlotLon[kSlotCount];
VK_PROBE(TcasSlotLon);
double TcasSlotDistance[kSlotCount];
VK_PROBE(TcasSlotDistance);
double TcasSlotBearing[kSlotCount];
VK_PROBE(TcasSlotBearing);
double TcasSlotRelAlt[kSlotCount];
VK_PROBE(TcasSlotRelAlt);
double TcasSlotAltitude[kSlotCount];
VK_PROBE(TcasSlotAltitude);
double TcasSlotVs[kSlotCount];
VK_PROBE(TcasSlotVs);
double TcasSlotClosure[kSlotCount];
VK_PROBE(TcasSlotClosure);
double TcasSlotRangeTau[kSlotCount];
VK_PROBE(TcasSlotRangeTau);
double TcasSlotVertTau[kSlotCount];
VK_PROBE(TcasSlotVertTau);
double TcasSlotX[kSlotCount];
VK_PROBE(TcasSlotX);
double TcasSlotY[kSlotCount];
VK_PROBE(TcasSlotY);
double TcasSlotRadius[kSlotCount];
VK_PROBE(TcasSlotRadius);
double TcasSlotGroundSpeed[kSlotCount];
VK_PROBE(TcasSlotGroundSpeed);
double TcasSlotFixTime[kSlotCount];
VK_PROBE(TcasSlotFixTime);
double TcasSlotFixAltitude[kSlotCount];
VK_PROBE(TcasSlotFixAltitude);

int32_t TcasSense = kSenseNone;
VK_PROBE(TcasSense);
int32_t TcasSenseOld = kSenseNone;
VK_PROBE(TcasSenseOld);
int32_t TcasSenseCrossing = 0;
VK_PROBE(TcasSenseCrossing);
int32_t TcasHoldTicks = 0;
VK_PROBE(TcasHoldTicks);
int32_t TcasThreatActive[kThreats];
VK_PROBE(TcasThreatActive);
int32_t TcasThreatClass[kThreats];
VK_PROBE(TcasThreatClass);
int32_t TcasThreatCrossing[kThreats];
VK_PROBE(TcasThreatCrossing);
double TcasThreatRelAlt[kThreats];
VK_PROBE(TcasThreatRelAlt);
double TcasThreatVs[kThreats];
VK_PROBE(TcasThreatVs);
double TcasThreatTau[kThreats];
VK_PROBE(TcasThreatTau);
double TcasThreatMiss[kThreats];
VK_PROBE(TcasThreatMiss);
int32_t TcasMissAbove = 0;
VK_PROBE(TcasMissAbove);
int32_t TcasMissBelow = 0;
VK_PROBE(TcasMissBelow);
int32_t TcasRaCount = 0;
VK_PROBE(TcasRaCount);
int32_t TcasRaCountOld = 0;
VK_PROBE(TcasRaCountOld);
int32_t TcasRaPresent = 0;
VK_PROBE(TcasRaPresent);
int32_t TcasRaPresentOld = 0;
VK_PROBE(TcasRaPresentOld);
int32_t TcasTaPresent = 0;
VK_PROBE(TcasTaPresent);
int32_t TcasTaPresentOld = 0;
VK_PROBE(TcasTaPresentOld);
int32_t TcasRaIndicationValue = -1;
VK_PROBE(TcasRaIndicationValue);

int32_t TcasVoiceFlag[kVoices];
VK_PROBE(TcasVoiceFlag);
uint32_t TcasVoiceCount[kVoices];
VK_PROBE(TcasVoiceCount);

int32_t TcasStrOnVarId = -1;
VK_PROBE(TcasStrOnVarId);

namespace {

// ---- constants of the logic, in the system's units ---------------------------------------------

constexpr double kPoweredAbove = 20.0;  // token 753
constexpr double kRadiusMeters = 28000.0;
constexpr int32_t kListCapacity = 100;
constexpr int32_t kMaxAge = 10;
constexpr int32_t kTrackedAge = 5;  // from this age a slot is tracked and classified
constexpr int32_t kTakenAge = 2;
constexpr int32_t kAgeStepTicks = 5;
constexpr int32_t kSensitivityTicks = 36;
constexpr int32_t kFlCountTicks = 3;
constexpr double kDisplayEdge = 123.0;       // display units from the centre
constexpr double kDisplayHalfWidth = 167.5;  // display units across the range
constexpr double kFreeRangeTau = 100.0;
constexpr double kFreeRelAlt = 10000.0;
constexpr double kNoAltitudeCeilingFt = 14500.0;
constexpr double kNoAltitudeDistanceNm = 100.0;
constexpr double kClimbCeilingFt = 38000.0;
constexpr double kFpmPerMs = 196.8;                   // own vertical speed
constexpr double kIntruderFpmPerMs = 196.86;          // intruder vertical velocity
constexpr double kFirstDelayS = 5.0, kFirstG = 0.25;  // a new advisory's pilot response
constexpr double kLaterDelayS = 2.5, kLaterG = 0.35;  // a changed one's
constexpr int32_t kFirstHoldTicks = 90, kWeakenHoldTicks = 63, kChangeHoldTicks = 54;
constexpr int32_t kPromptHoldTicks = 40;

// The altitude window for showing traffic (ft, relative), by the panel's window setting.
void AltitudeWindow(int32_t window, double& below, double& above) {
  below = window == 2 ? -9000.0 : -2700.0;
  above = window == 1 ? 9000.0 : 2700.0;
}

// The window as Track read it from the panel's setting at its start: nothing Track calls writes
// the setting.
struct Window {
  double below, above;
};
Window gWindow{};

bool InWindow(double relAltFt) { return relAltFt >= gWindow.below && relAltFt <= gWindow.above; }

// Own state tokens.
sdk::MODULE_VAR gVsVar = {65, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gRadioVar = {614, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gHeadingVar = {86, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gAltitudeVar = {73, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gLatitudeVar = {71, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gLongitudeVar = {72, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gUnitsVar = {335, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gKohlsmanVar = {76, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gIndicatedVar = {74, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gPowerVar = {753, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gSpeedVar = {551, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gTimeVar = {604, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gVelocityAVar = {554, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gVelocityBVar = {555, nullptr, 0, 0.0, 0.0};

double gPowerToken = 0.0;  // token 753 as read this tick
OwnPosition gOwn{};        // this tick's own position, its latitude's sine and cosine with it

void TriggerVoice(int32_t voice) {
  if (voice < 0 || voice >= kVoices) return;
  TcasVoiceFlag[voice] = 1;
  ++TcasVoiceCount[voice];
}

void SetTag(int slot, const char* text) {
  std::memset(TcasSlotTag[slot], 0, kTagSize);
  std::memcpy(TcasSlotTag[slot], text, strnlen(text, kTagSize - 1));
}

bool SlotMatches(int slot, const TagKey& key) { return TagMatches(TcasSlotTag[slot], key); }

const TagKey kFreeKey = TagKeyOf(kFreeTag);

bool IsFree(int slot) { return SlotMatches(slot, kFreeKey); }

bool HasTag(int slot) { return TcasSlotTag[slot][0] != '\0' && !IsFree(slot); }

void FreeSlot(int slot) {
  SetTag(slot, kFreeTag);
  TcasSlotClass[slot] = 0;
  TcasSlotRangeTau[slot] = kFreeRangeTau;
  TcasSlotRelAlt[slot] = kFreeRelAlt;
}

// ---- own state ---------------------------------------------------------------------------------

// The tokens in the order they are read; the reader is taken once from the panels table for them
// all (none there: every token keeps its last value, as each lookup on its own would).
sdk::MODULE_VAR* const kOwnStateVars[] = {
    &gVsVar,        &gRadioVar, &gHeadingVar,   &gAltitudeVar,  &gLatitudeVar,
    &gLongitudeVar, &gUnitsVar, &gKohlsmanVar,  &gIndicatedVar, &gPowerVar,
    &gSpeedVar,     &gTimeVar,  &gVelocityAVar, &gVelocityBVar,
};

void ReadOwnState() {
  if (const auto lookup = frame::host::LookupService()) {
    for (sdk::MODULE_VAR* var : kOwnStateVars) lookup(var);
  }
  TcasOwnVsMs = gVsVar.var_value / 256.0;
  TcasOwnVsFpm = TcasOwnVsMs * kFpmPerMs;
  TcasVsNeedle = std::clamp(TcasOwnVsMs, -30.0, 30.0);
  TcasRadioAltFt = gRadioVar.var_value * kFeetPerMetre;
  TcasOwnHeading = Wrap360(gHeadingVar.var_value);
  TcasTrueAltFt = gAltitudeVar.var_value * kFeetPerMetre;
  TcasOwnLat = LatitudeFromToken(gLatitudeVar.var_value);
  TcasOwnLon = LongitudeFromToken(gLongitudeVar.var_value);
  gOwn = OwnPositionAt(TcasOwnLat, TcasOwnLon);
  int32_t units = 0;
  frame::CheckedTrunc(gUnitsVar.var_value, units);
  const double factor = units == 2 ? kFeetPerMetre : 1.0;
  TcasAltimeterMmHg = gKohlsmanVar.var_value * 25.4;
  TcasPressureAltFt =
      gIndicatedVar.var_value * factor + (760.0 - TcasAltimeterMmHg) * 12.0 / 0.3048;
  gPowerToken = gPowerVar.var_value;
  TcasSpeedKt = gSpeedVar.var_value * kKnotsPerFootPerSecond;
  TcasGroundSpeedKt = std::hypot(gVelocityAVar.var_value * kKnotsPerFootPerSecond,
                                 gVelocityBVar.var_value * kKnotsPerFootPerSecond);
  // Simulation time that stands still between ticks is a paused simulator.
  TcasPaused = gTimeVar.var_value == TcasSimTime ? 1 : 0;
  TcasSimTime = gTimeVar.var_value;

  TcasAltCorrection = TcasPressureAltFt - TcasTrueAltFt;
  FlightLevelOf(TcasPressureAltFt, TcasOwnFl);
  TcasDisplayScale = kDisplayHalfWidth / RangeNm(TcasRangeIndex);
}

// ---- power, operation and modes ----------------------------------------------------------------

void Operate() {
  TcasPowered = gPowerToken > kPoweredAbove && (azs_var_1 != 0 || azs_var_2 != 0) ? 1 : 0;

  // After loading, a moving aircraft comes up with the system on in TA/RA.
  if (TcasStartupTicks > 0) --TcasStartupTicks;
  if (TcasStartupTicks >= 2 && TcasStartupTicks <= 17 && TcasGroundSpeedKt > 100.0) {
    tcas_pult_key = 1;
    tcas_perekl_prav_pos = kSelectorMax;
  }

  // The system starts on the key's switching on, with everything it needs present; it stops when
  // anything goes, and then waits for the key to be switched off and on again.
  if (TcasWorking == 0) {
    if (tcas_pult_key != 0 && TcasPultKeyOld == 0 && gPowerToken > kPoweredAbove &&
        TcasPowered != 0 && azs_proc != 0 && azs_otv != 0) {
      TcasWorking = 1;
      tcas_perekl_prav_pos = kSelectorStandby;
    }
  } else if (gPowerToken < kPoweredAbove || tcas_pult_key == 0 ||
             (azs_var_1 == 0 && azs_var_2 == 0) || azs_proc == 0 || azs_otv == 0) {
    TcasWorking = 0;
    tcas_perekl_prav_pos = 0;
  }
  TcasPultKeyOld = tcas_pult_key;

  // The selector: a new position other than VFR becomes the selected mode; the test position
  // starts the test and springs back to standby.
  if (TcasTestTicks > 0) --TcasTestTicks;
  const int32_t seen = tcas_perekl_prav_pos;
  if (seen != tcas_perekl_prav_pos_old && seen != kSelectorVfr) {
    tcas_rezim_per = seen;
    if (seen == kSelectorTest) {
      TcasTestTicks = kTestTicks;
      tcas_perekl_prav_pos = kSelectorStandby;
      TcasClearSlots();
    }
  }
  tcas_perekl_prav_pos_old = seen;

  if (TcasRadioAltFt < 900.0) TcasLowAltTaOnly = 1;
  if (TcasRadioAltFt > 1100.0) TcasLowAltTaOnly = 0;
  const int32_t modeBefore = TcasMode;
  if (TcasTestTicks > 0) {
    TcasMode = kSelectorTest;
  } else if (tcas_rezim_per == 7 && TcasLowAltTaOnly != 0) {
    TcasMode = 6;
  } else {
    TcasMode = tcas_rezim_per;
  }
  if (modeBefore == kSelectorTest && TcasMode != kSelectorTest) {
    if (TcasWorking != 0) TriggerVoice(kVoiceTcasOk);
    // The test's targets go with the test.
    for (int i = 0; i < 4; ++i) FreeSlot(i);
  }

  if (TcasRadioAltFt < 1100.0) TcasDescendInhibit = 1;
  if (TcasRadioAltFt > 1450.0) TcasDescendInhibit = 0;
  if (TcasRadioAltFt < 1450.0) TcasIncreaseDescentInhibit = 1;
  if (TcasRadioAltFt > 1650.0) TcasIncreaseDescentInhibit = 0;
  if (TcasRadioAltFt < 400.0) TcasLowAltTrafficInhibit = 1;
  if (TcasRadioAltFt > 600.0) TcasLowAltTrafficInhibit = 0;

  // The panel's counters: the flight-level mode lasts 300 ticks, the ident counter runs down.
  if (TcasFlMode != 0) {
    if (++TcasFlDividerTicks >= kFlCountTicks) {
      TcasFlDividerTicks = 0;
      if (--TcasFlCounter <= 0) {
        TcasFlCounter = 0;
        TcasFlMode = 0;
      }
    }
  } else {
    TcasFlDividerTicks = 0;
  }
  if (TcasIdentTicks > 0) --TcasIdentTicks;
}

void ChooseSensitivity() {
  if (TcasWorking == 0) {
    TcasSensitivityTicks = 0;
    return;
  }
  if (TcasSensitivityTicks == 0) {
    Sensitivity s;
    if (SensitivityFor(TcasRadioAltFt, TcasPressureAltFt, s)) {
      TcasSensLevel = s.level;
      TcasRaTau = s.raTau;
      TcasTaTau = s.taTau;
      TcasDmod = s.dmod;
      TcasAlim = s.alim;
      TcasZthrTa = s.zthrTa;
      TcasZthrRa = s.zthrRa;
    }
  }
  TcasSensitivityTicks = (TcasSensitivityTicks + 1) % kSensitivityTicks;
}

void AgeSlots() {
  if (TcasTestTicks > 0 || TcasPaused != 0) return;
  if (++TcasAgeTicks < kAgeStepTicks) return;
  TcasAgeTicks = 0;
  for (int i = 0; i < kSlotCount; ++i) {
    if (TcasSlotAge[i] > 0 && --TcasSlotAge[i] == 0) FreeSlot(i);
  }
}

// Where a slot shows on the display, from its bearing (degrees from the own heading) and distance;
// a TA or RA beyond the edge stays on the edge at its bearing.
void PlaceOnDisplay(int i, double bearingDeg, double distanceNm) {
  const double bearing = bearingDeg * std::numbers::pi / 180.0;
  double x = std::sin(bearing) * distanceNm * TcasDisplayScale;
  double y = -std::cos(bearing) * distanceNm * TcasDisplayScale;
  double radius = std::hypot(x, y);
  if (TcasSlotClass[i] >= 2 && radius > kDisplayEdge) {
    x *= kDisplayEdge / radius;
    y *= kDisplayEdge / radius;
    radius = kDisplayEdge;
  }
  TcasSlotX[i] = x;
  TcasSlotY[i] = y;
  TcasSlotRadius[i] = radius;
}

// The four fixed targets the test shows.
void ShowTestTargets() {
  constexpr struct {
    double bearing, relAlt;
    int32_t cls;
    double distance, vs;
  } kTargets[] = {
      {-33.75, 1000, 0, 3.6, 0},
      {33.75, -1000, 1, 3.6, -1000},
      {-90, -200, 2, 2, 1000},
      {90, 200, 3, 2, 0},
  };
  for (int i = 0; i < 4; ++i) {
    TcasSlotBearing[i] = kTargets[i].bearing;
    TcasSlotRelAlt[i] = kTargets[i].relAlt;
    TcasSlotClass[i] = kTargets[i].cls;
    TcasSlotDistance[i] = kTargets[i].distance;
    TcasSlotVs[i] = kTargets[i].vs;
    TcasSlotAge[i] = kMaxAge;
    TcasSlotShown[i] = 1;
    TcasSlotType[i] = 1;
    PlaceOnDisplay(i, kTargets[i].bearing, kTargets[i].distance);
  }
}

// ---- tracking ----------------------------------------------------------------------------------

int FindSlot(const TagKey& key) {
  for (int i = 0; i < kSlotCount; ++i) {
    if (SlotMatches(i, key)) return i;
  }
  return -1;
}

// The first free slot, taken for the tag at the intruder's position; -1 when none is free. Its
// distance is computed now, so the first classification sees this intruder's, not a stale one.
int TakeSlot(const char* tag, const TrafficRecord& r, double altitude) {
  for (int i = 0; i < kSlotCount; ++i) {
    if (!IsFree(i)) continue;
    SetTag(i, tag);
    TcasSlotAge[i] = kTakenAge;
    TcasSlotClass[i] = 0;
    TcasSlotLat[i] = r.latitude;
    TcasSlotLon[i] = r.longitude;
    TcasSlotDistance[i] = TcasDistance(gOwn, r.latitude, r.longitude);
    TcasSlotFixTime[i] = TcasSimTime;
    TcasSlotFixAltitude[i] = altitude;
    TcasSlotGroundSpeed[i] = 0.0;
    TcasSlotVs[i] = 0.0;
    return i;
  }
  return -1;
}

// The tag from a text field of the record, at most 11 characters.
void TagOf(const char* field, char (&tag)[kTagSize]) {
  std::memset(tag, 0, kTagSize);
  std::memcpy(tag, field, strnlen(field, kTagSize - 1));
}

// What a record's texts give (its tag and the tag's key, and whether it reports no altitude),
// worked out once for each list: between refreshes the records stand unchanged. The texts hold
// while the list's generation, its place and length, the session kind and the rule's settings do.
struct RecordTexts {
  char tag[kTagSize];
  TagKey key;
  bool noAltitude;
};

// The texts of the records of the list last tracked, and what they were read for.
RecordTexts gTexts[kListCapacity];
struct TextsFor {
  uint32_t generation;
  const TrafficRecord* records;
  int32_t count;
  bool multiplayer;
  int32_t noAlt, noAltK;
  bool operator==(const TextsFor&) const = default;
};
TextsFor gTextsFor{};
bool gTextsValid = false;

// The slot FindSlot gives each record's key, remembered while the slots' tags stay as they were
// (gTagsSeen) and the texts are the same: FindSlot's answer depends on nothing else. Anything that
// writes a tag (a freed or taken slot, the test, a probe) shows in the comparison of the tags.
constexpr int8_t kSlotUnknown = -2;
int8_t gSlotOf[kListCapacity];
char gTagsSeen[kSlotCount][kTagSize];
bool gSlotsSeen = false;  // gSlotOf answers for the tags in gTagsSeen
bool gTagsSteady = true;  // no slot was taken during this tick's tracking so far

// Each record's latitude with the tangent worked out from it (tan 0 is 0 exactly).
struct LatitudeTan {
  uint64_t latitudeBits;
  double tan;
};
LatitudeTan gLatitudeTan[kListCapacity];

double TanOfLatitude(int32_t k, double latitude) {
  LatitudeTan& t = gLatitudeTan[k];
  const uint64_t bits = std::bit_cast<uint64_t>(latitude);
  if (bits != t.latitudeBits) {
    t.latitudeBits = bits;
    t.tan = TargetLatitudeTan(latitude);
  }
  return t.tan;
}

// SlotFor when record k's slot is not remembered: FindSlot, then TakeSlot when it has none.
[[gnu::noinline]] int SearchSlotFor(int32_t k, const TrafficRecord& r, double altitude) {
  int i = FindSlot(gTexts[k].key);
  if (gTagsSteady) gSlotOf[k] = static_cast<int8_t>(i);
  if (i >= 0) return i;
  i = TakeSlot(gTexts[k].tag, r, altitude);
  if (i >= 0) gTagsSteady = false;
  return i;
}

// FindSlot of record k's key, remembered while the tags hold; then TakeSlot when it has none.
inline int SlotFor(int32_t k, const TrafficRecord& r, double altitude) {
  if (gTagsSteady && gSlotOf[k] >= 0) return gSlotOf[k];
  return SearchSlotFor(k, r, altitude);
}

// Closure, taus and display place of a tracked slot from its bearings (true and relative to the own
// heading), distance, relative altitude and vertical speed. Inlined into both trackers: called
// once for every intruder on every tick.
[[gnu::always_inline]] inline void TrackCommon(int i, const TrafficRecord& r, double trueBearing,
                                               double relBearing, double intruderGsKt,
                                               double relAlt, double vs) {
  const double closure =
      ClosureKt(TcasGroundSpeedKt, relBearing, intruderGsKt, r.heading, trueBearing);
  const double distance = TcasSlotDistance[i];
  TcasSlotClosure[i] = closure;
  TcasSlotRangeTau[i] = RangeTau(distance, closure);
  TcasSlotVertTau[i] = VerticalTau(relAlt, TcasOwnVsFpm, vs);
  PlaceOnDisplay(i, relBearing, distance);
}

bool PositionChanged(int i, const TrafficRecord& r) {
  return r.latitude != TcasSlotLat[i] || r.longitude != TcasSlotLon[i];
}

void TrackAi(int32_t k, const TrafficRecord& r) {
  const double altitude = r.indicatedAltitude * kFeetPerMetre + TcasAltCorrection;
  const double gsInt = r.groundVelocity / 1.852;
  if (!InWindow(altitude - TcasPressureAltFt) || !(gsInt > 45.0)) return;
  const int i = SlotFor(k, r, altitude);
  if (i < 0) return;
  const bool noAltitude = gTexts[k].noAltitude;
  TcasSlotShown[i] = 1;
  TcasSlotType[i] = noAltitude ? 2 : 1;
  const int32_t age = std::min(TcasSlotAge[i] + 1, kMaxAge);
  TcasSlotAge[i] = age;
  if (age < kTrackedAge) return;
  TcasSlotAltitude[i] = altitude;
  if (PositionChanged(i, r)) {
    TcasSlotDistance[i] = TcasDistance(gOwn, r.latitude, r.longitude);
    TcasSlotLat[i] = r.latitude;
    TcasSlotLon[i] = r.longitude;
  }
  const double trueBearing = TcasBearingByTan(gOwn, TanOfLatitude(k, r.latitude), r.longitude);
  const double relBearing = Wrap180(trueBearing - TcasOwnHeading);
  TcasSlotBearing[i] = relBearing;
  double relAlt = altitude - TcasPressureAltFt;
  // An aircraft without altitude shows level with the own one while it is low, and not at all
  // while it is high.
  if (noAltitude) {
    if (altitude < kNoAltitudeCeilingFt) relAlt = 0.0;
    if (altitude > kNoAltitudeCeilingFt) TcasSlotDistance[i] = kNoAltitudeDistanceNm;
  }
  TcasSlotRelAlt[i] = relAlt;
  const double vs = r.velocityWorldY * kIntruderFpmPerMs;
  TcasSlotVs[i] = vs;
  TrackCommon(i, r, trueBearing, relBearing, gsInt, relAlt, vs);
}

void TrackMultiplayer(int32_t k, const TrafficRecord& r) {
  const double reported = online_alt_ver == 1   ? r.unfilled
                          : online_alt_ver == 2 ? r.indicatedAltitude
                                                : r.planeAltitude;
  const double altitude = reported * kFeetPerMetre + TcasAltCorrection;
  const double relAlt = altitude - TcasPressureAltFt;
  if (!(relAlt > -9999.0 && relAlt < 9999.0)) return;
  if (!(relAlt + TcasRadioAltFt > 100.0 || TcasRadioAltFt > 9000.0)) return;
  const int i = SlotFor(k, r, altitude);
  if (i < 0) return;
  TcasSlotType[i] = 1;
  const int32_t age = std::min(TcasSlotAge[i] + 1, kMaxAge);
  TcasSlotAge[i] = age;
  if (age < kTrackedAge) return;
  TcasSlotAltitude[i] = altitude;
  if (PositionChanged(i, r)) {
    // Another player's speeds come from its moves: filtered from the distance and the climb since
    // its last position.
    const double seconds = TcasSimTime - TcasSlotFixTime[i];
    if (seconds > 0.0) {
      const double moved = TcasDistance(TcasSlotLat[i], TcasSlotLon[i], r.latitude, r.longitude);
      TcasSlotGroundSpeed[i] += (moved / seconds * 3600.0 - TcasSlotGroundSpeed[i]) * 0.2;
      TcasSlotVs[i] += ((altitude - TcasSlotFixAltitude[i]) * 60.0 / seconds - TcasSlotVs[i]) * 0.5;
    }
    TcasSlotDistance[i] = TcasDistance(gOwn, r.latitude, r.longitude);
    TcasSlotLat[i] = r.latitude;
    TcasSlotLon[i] = r.longitude;
    TcasSlotFixTime[i] = TcasSimTime;
    TcasSlotFixAltitude[i] = altitude;
  }
  const double trueBearing = TcasBearingByTan(gOwn, TanOfLatitude(k, r.latitude), r.longitude);
  const double relBearing = Wrap180(trueBearing - TcasOwnHeading);
  TcasSlotBearing[i] = relBearing;
  TcasSlotRelAlt[i] = relAlt;
  const double gs = TcasSlotGroundSpeed[i];
  TcasSlotShown[i] = InWindow(relAlt) && gs > 35.0 ? 1 : 0;
  TrackCommon(i, r, trueBearing, relBearing, gs, relAlt, TcasSlotVs[i]);
}

void ReadTexts(const TrafficRecord* records, int32_t count, bool multiplayer) {
  for (int32_t k = 0; k < count; ++k) {
    const TrafficRecord& r = records[k];
    RecordTexts& t = gTexts[k];
    TagOf(multiplayer ? r.name : r.atcId, t.tag);
    t.key = TagKeyOf(t.tag);
    t.noAltitude = !multiplayer && ReportsNoAltitude(r.atcId, trafic_no_alt, trafic_no_alt_k);
  }
}

void Track() {
  AltitudeWindow(TcasWindowMode, gWindow.below, gWindow.above);
  const TrafficListing list = TrafficListAll(kRadiusMeters, kListCapacity);
  const TrafficRecord* records = list.records;
  const int32_t count = std::min(list.count, kListCapacity);
  const TextsFor now{list.generation, records,         count,
                     list.multiplayer, trafic_no_alt, trafic_no_alt_k};
  bool known = gSlotsSeen;
  if (!gTextsValid || !(now == gTextsFor)) {
    ReadTexts(records, count, list.multiplayer);
    gTextsFor = now;
    gTextsValid = true;
    known = false;
  }
  if (known && std::memcmp(gTagsSeen, TcasSlotTag, sizeof gTagsSeen) != 0) known = false;
  if (!known) {
    std::memset(gSlotOf, kSlotUnknown, sizeof gSlotOf);
    std::memcpy(gTagsSeen, TcasSlotTag, sizeof gTagsSeen);
  }
  gTagsSteady = true;
  if (list.multiplayer) {
    for (int32_t k = 0; k < count; ++k) TrackMultiplayer(k, records[k]);
  } else {
    for (int32_t k = 0; k < count; ++k) TrackAi(k, records[k]);
  }
  // A slot taken during the tracking changed the tags the answers were found for.
  gSlotsSeen = gTagsSteady;
}

// ---- classification ----------------------------------------------------------------------------

void Classify() {
  const ClassLimits limits{TcasTaTau,  TcasRaTau,  TcasDmod,          TcasDmod * 1.18,
                           TcasZthrTa, TcasZthrRa, TcasMode == 7,
                           TcasSensLevel >= 3 && TcasMode == 7 && TcasRaCountOld < 3,
                           TcasMode >= 6};
  int32_t raCount = 0;
  bool anyTa = false;
  for (int i = 0; i < kSlotCount; ++i) {
    if (TcasSlotAge[i] < kTrackedAge || !HasTag(i) || TcasSlotShown[i] == 0) continue;
    const int32_t c = NextClass(TcasSlotClass[i], TcasSlotRangeTau[i], TcasSlotVertTau[i],
                                TcasSlotDistance[i], std::fabs(TcasSlotRelAlt[i]),
                                TcasSlotAltitude[i], TcasSlotType[i] != 2, limits);
    TcasSlotClass[i] = c;
    if (c == 3) ++raCount;
    if (c == 2) anyTa = true;
  }
  TcasRaCount = raCount;
  TcasRaPresent = raCount >= 1 ? 1 : 0;
  TcasTaPresent = anyTa ? 1 : 0;
}

// ---- resolution advisory -----------------------------------------------------------------------

// Up to three threats: RAs, then TAs, each within 540 s, then other traffic within 85 s; in each
// pass the nearest in time first.
void TcasSelectThreats() {
  for (int t = 0; t < kThreats; ++t) TcasThreatActive[t] = 0;
  bool taken[kSlotCount] = {};
  int n = 0;
  const struct {
    int32_t minClass, maxClass;
    double tauBelow;
  } kPasses[] = {{3, 3, 540.0}, {2, 2, 540.0}, {0, 1, 85.0}};
  for (const auto& pass : kPasses) {
    while (n < kThreats) {
      int best = -1;
      for (int i = 0; i < kSlotCount; ++i) {
        const double tau = TcasSlotRangeTau[i];
        if (taken[i] || TcasSlotAge[i] <= 4 || !(tau > -5.0) || !(tau < pass.tauBelow) ||
            TcasSlotClass[i] < pass.minClass || TcasSlotClass[i] > pass.maxClass) {
          continue;
        }
        if (best < 0 || tau < TcasSlotRangeTau[best]) best = i;
      }
      if (best < 0) break;
      taken[best] = true;
      TcasThreatActive[n] = 1;
      TcasThreatRelAlt[n] = TcasSlotRelAlt[best];
      TcasThreatVs[n] = TcasSlotVs[best];
      TcasThreatTau[n] = TcasSlotRangeTau[best];
      TcasThreatClass[n] = TcasSlotClass[best];
      ++n;
    }
  }
}

void Threats(Threat (&threats)[kThreatCount]) {
  for (int t = 0; t < kThreats; ++t) {
    threats[t] = {TcasThreatActive[t] != 0, TcasThreatRelAlt[t], TcasThreatVs[t], TcasThreatTau[t]};
  }
}

SenseLimits Limits() {
  return {TcasPressureAltFt < kClimbCeilingFt, TcasDescendInhibit != 0,
          TcasIncreaseDescentInhibit != 0};
}

void NoteBand(const BandResult& r) {
  if (r.above) TcasMissAbove = 1;
  if (r.below) TcasMissBelow = 1;
}

void StoreMisses(const BandResult& r) {
  for (int t = 0; t < kThreats; ++t) {
    TcasThreatMiss[t] = r.miss[t];
    TcasThreatCrossing[t] = r.crossing[t] ? 1 : 0;
  }
}

int32_t HoldTicks(double timeToRate, int32_t atLeast) {
  int32_t ticks = 0;
  frame::CheckedTrunc(18.0 * timeToRate, ticks);
  return std::max(ticks, atLeast);
}

void SetSense(const SenseChoice& choice, int32_t holdAtLeast) {
  TcasSense = choice.sense;
  TcasSenseOld = choice.sense;
  TcasSenseCrossing = choice.crossing ? 1 : 0;
  TcasHoldTicks = HoldTicks(choice.chosen.timeToRate, holdAtLeast);
  StoreMisses(choice.chosen);
}

void NewAdvisory() {
  TcasMissAbove = 0;
  TcasMissBelow = 0;
  Threat threats[kThreatCount];
  Threats(threats);
  const SenseChoice choice =
      TcasChooseSense(threats, TcasOwnVsFpm, TcasAlim, kFirstDelayS, kFirstG, Limits());
  if (choice.above) TcasMissAbove = 1;
  if (choice.below) TcasMissBelow = 1;
  if (!choice.found) return;
  TriggerVoice(VoiceForNewSense(choice.sense, choice.crossing));
  SetSense(choice, kFirstHoldTicks);
}

// A climb or descent whose first threat is already clear by more than ZTHR RA is weakened to a
// limit when that limit resolves every threat.
bool Weaken(const Threat (&threats)[kThreatCount]) {
  int32_t weaker = 0;
  if (TcasSense == kSenseClimb || TcasSense == kSenseIncreaseClimb) {
    weaker = kSenseDontDescend;
  } else if (TcasSense == kSenseDescend || TcasSense == kSenseIncreaseDescent) {
    weaker = kSenseDontClimb;
  } else {
    return false;
  }
  if (TcasHoldTicks != 0 || !(std::fabs(TcasThreatRelAlt[0]) > TcasZthrRa)) return false;
  const BandResult r =
      TcasBandResolves(weaker, threats, TcasOwnVsFpm, TcasAlim, kLaterDelayS, kLaterG);
  NoteBand(r);
  if (!r.resolves) return false;
  TriggerVoice(kVoiceAdjust);
  TcasSense = weaker;
  TcasSenseOld = weaker;
  TcasHoldTicks = HoldTicks(r.timeToRate, kWeakenHoldTicks);
  StoreMisses(r);
  return true;
}

void ContinueAdvisory() {
  Threat threats[kThreatCount];
  Threats(threats);
  if (Weaken(threats)) return;
  if (TcasHoldTicks != 0 || TcasCurrentResolves(threats, TcasOwnVsFpm, TcasAlim)) return;
  const BandResult current =
      TcasBandResolves(TcasSense, threats, TcasOwnVsFpm, TcasAlim, kLaterDelayS, kLaterG);
  NoteBand(current);
  if (!current.resolves) {
    // The sense no longer does: choose again.
    const SenseChoice choice =
        TcasChooseSense(threats, TcasOwnVsFpm, TcasAlim, kLaterDelayS, kLaterG, Limits());
    if (choice.above) TcasMissAbove = 1;
    if (choice.below) TcasMissBelow = 1;
    if (!choice.found) return;
    TriggerVoice(VoiceForSenseChange(TcasSenseOld, choice.sense, choice.crossing));
    SetSense(choice, kChangeHoldTicks);
    return;
  }
  // The sense resolves but is not being flown: prompt the crew.
  const int32_t compliance = TcasBandCompliance(TcasSense, TcasOwnVsFpm);
  if (compliance == 0) return;
  int32_t voice = kNoVoice;
  if ((TcasSense == kSenseClimb || TcasSense == kSenseIncreaseClimb) && compliance < 0) {
    voice = kVoiceIncreaseClimb;
  } else if ((TcasSense == kSenseDescend || TcasSense == kSenseIncreaseDescent) && compliance > 0) {
    voice = kVoiceIncreaseDescent;
  } else if (TcasSense >= kSenseDontClimb && TcasSense <= kSenseDontDescend) {
    voice = kVoiceMonitorSpeed;
  }
  if (voice == kNoVoice) return;
  TriggerVoice(voice);
  TcasHoldTicks = kPromptHoldTicks;
}

void Advise() {
  if (TcasRaPresent != 0) TcasSelectThreats();
  if (TcasRaPresent != 0 && TcasRaPresentOld == 0) {
    NewAdvisory();
  } else if (TcasRaPresent != 0) {
    ContinueAdvisory();
  }
  if (TcasRaPresent == 0 && TcasRaPresentOld != 0) {
    TriggerVoice(kVoiceClear);
    TcasSense = kSenseNone;
    TcasSenseOld = kSenseNone;
  }
  if (TcasTaPresent != 0 && TcasTaPresentOld == 0) {
    if (TcasRaPresent == 0 && TcasRaPresentOld == 0 && TcasLowAltTrafficInhibit == 0) {
      TriggerVoice(kVoiceTraffic);
    }
    if (tcas_iva_dop_ta == 1) {
      frame::host::trigger_key_event(kKeyOpenAdditionalDisplay, kAdditionalDisplayWindow);
    }
  }
  if ((TcasTaPresent != 0 || TcasRaPresent != 0) && (TcasMode == 6 || TcasMode == 7)) {
    TcasTrafficFlag1 = 1;
    TcasTrafficFlag2 = 1;
  }
  if (TcasHoldTicks > 0) --TcasHoldTicks;
}

// The system stopped (power, breakers or key): no advisory stays behind. The slots' advisory
// classes go with the RA and TA state, so a restart classifies its traffic afresh.
void EndAdvisories() {
  for (int i = 0; i < kSlotCount; ++i) {
    if (TcasSlotClass[i] >= 2) TcasSlotClass[i] = 0;
  }
  for (int t = 0; t < kThreats; ++t) TcasThreatActive[t] = 0;
  TcasRaCount = TcasRaCountOld = 0;
  TcasRaPresent = TcasRaPresentOld = 0;
  TcasTaPresent = TcasTaPresentOld = 0;
  TcasSense = TcasSenseOld = kSenseNone;
  TcasSenseCrossing = 0;
  TcasHoldTicks = 0;
  TcasMissAbove = TcasMissBelow = 0;
}

}  // namespace

void TcasClearSlots() {
  for (int i = 0; i < kSlotCount; ++i) FreeSlot(i);
}

void TcasCoreInit() {
  TcasStrOnVarId = frame::host::check_named_variable("TCAS_STR_ON");
  if (TcasStrOnVarId == -1) TcasStrOnVarId = frame::host::register_named_variable("TCAS_STR_ON");
  TcasClearSlots();
  TcasStartupTicks = kStartupTicks;
}

void TcasCore() {
  ReadOwnState();
  Operate();
  ChooseSensitivity();
  AgeSlots();
  const bool test = TcasTestTicks > 0;
  if (test) ShowTestTargets();
  const bool live = TcasWorking != 0 && TcasPaused == 0;
  // The order matters: the slots are tracked from this tick's list before they are classified,
  // and the advisory follows this tick's classes.
  if (live && !test) Track();
  if (live) {
    Classify();
    Advise();
    TcasRaCountOld = TcasRaCount;
    TcasRaPresentOld = TcasRaPresent;
    TcasTaPresentOld = TcasTaPresent;
  } else if (TcasWorking == 0 && !test) {
    EndAdvisories();
  }
  TcasRaIndicationValue = RaIndication(TcasPowered != 0, test, TcasRaPresent != 0, TcasSense,
                                       TcasMissAbove != 0, TcasMissBelow != 0);
  frame::host::set_named_variable_value(TcasStrOnVarId, TcasPowered != 0 ? 1.0 : 0.0);
}

}  // namespace tcasgauge
