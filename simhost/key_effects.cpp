#include "key_effects.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "frame/convert.h"
#include "keys.h"
#include "sdk/panels.h"
#include "state.h"

namespace simhost {

namespace {

constexpr KeyEffect kKeyEffects[] = {
    {sdk::kKeyToggleHostOption, KeyEffectKind::kToggleOption},
    {0x102C1, KeyEffectKind::kToggleToken, 364},   // the main battery switch
    {0x1033B, KeyEffectKind::kToggleToken, 565},   // generator 1's switch
    {0x1033C, KeyEffectKind::kToggleToken, 575},   // generator 2's switch
    {0x1033D, KeyEffectKind::kToggleToken, 585},   // generator 3's switch
    {0x10142, KeyEffectKind::kToggleToken, 13},    // pitot heat
    {0x100D6, KeyEffectKind::kToggleToken, 10},    // panel lights
    {0x1034B, KeyEffectKind::kToggleToken, 619},   // navigation lights
    {0x102BF, KeyEffectKind::kToggleToken, 368},   // beacon
    {0x102C0, KeyEffectKind::kToggleToken, 369},   // the light of token 369
    {0x10348, KeyEffectKind::kToggleToken, 620},   // the light of token 620
    {0x10208, KeyEffectKind::kSetToken, 10, 1.0},  // panel lights on
    {0x10209, KeyEffectKind::kSetToken, 10, 0.0},  // panel lights off
    // The engine starters 1..3 (tokens 563, 573, 583), held while their key keeps coming.
    {0x102FC, KeyEffectKind::kHoldToken, 563},
    {0x102FD, KeyEffectKind::kHoldToken, 573},
    {0x102FE, KeyEffectKind::kHoldToken, 583},
    // The transponder code's digits (token 38): thousands .. ones up, then down.
    {0x10073, KeyEffectKind::kDigitUp, 38, 12},
    {0x10074, KeyEffectKind::kDigitUp, 38, 8},
    {0x10075, KeyEffectKind::kDigitUp, 38, 4},
    {0x10076, KeyEffectKind::kDigitUp, 38, 0},
    {0x10397, KeyEffectKind::kDigitDown, 38, 12},
    {0x10398, KeyEffectKind::kDigitDown, 38, 8},
    {0x10399, KeyEffectKind::kDigitDown, 38, 4},
    {0x1039A, KeyEffectKind::kDigitDown, 38, 0},
    // The fuel selector (token 307) back to all tanks.
    {0x101A9, KeyEffectKind::kSetToken, 307, 6.0},
    {0x100AC, KeyEffectKind::kSetTokenToValue, 24},  // NAV 1 frequency, BCD
    {0x100AD, KeyEffectKind::kSetTokenToValue, 27},  // NAV 2 frequency, BCD
    {0x100B4, KeyEffectKind::kSetTokenToValue, 45},  // NAV 1 course
    {0x100B5, KeyEffectKind::kSetTokenToValue, 54},  // NAV 2 course
    {0x101F8, KeyEffectKind::kAltimeterSetting, 75},  // altimeter setting, tokens 75 and 76
    {0x103AF, KeyEffectKind::kAdfFrequency, 1},      // ADF 1 frequency, BCD32
    {0x103FC, KeyEffectKind::kAdfFrequency, 2},      // ADF 2 frequency, BCD32
    // The gear handle (token 331) up and down.
    {0x1021F, KeyEffectKind::kSetToken, 331, 0.0},
    {0x10220, KeyEffectKind::kSetToken, 331, 16383.0},
    // The flaps handle index (aircraft variable 95): positions 0..4, then one step either way.
    {0x1003B, KeyEffectKind::kSetAircraftVar, 95, 0.0},
    {0x1003D, KeyEffectKind::kSetAircraftVar, 95, 1.0},
    {0x1003F, KeyEffectKind::kSetAircraftVar, 95, 2.0},
    {0x10041, KeyEffectKind::kSetAircraftVar, 95, 3.0},
    {0x10043, KeyEffectKind::kSetAircraftVar, 95, 4.0},
    {0x100DE, KeyEffectKind::kStepAircraftVar, 95, 1.0},
    {0x100DF, KeyEffectKind::kStepAircraftVar, 95, -1.0},
};

// Every key in the table lies in one window of ids: a table over the window gives each key's
// first effect in kKeyEffects (of two effects of one key, the first is the one applied).
constexpr uint32_t kFirstEffectKey = 0x10000;
constexpr std::size_t kEffectWindow = 0x400;
constexpr auto kEffectByKey = [] {
  std::array<uint8_t, kEffectWindow> byKey{};  // index in kKeyEffects + 1; 0 for none
  for (std::size_t i = std::size(kKeyEffects); i-- > 0;) {
    const uint32_t key = kKeyEffects[i].key;
    if (key < kFirstEffectKey || key - kFirstEffectKey >= kEffectWindow) throw "key outside";
    byKey[key - kFirstEffectKey] = static_cast<uint8_t>(i + 1);
  }
  return byKey;
}();
static_assert(std::size(kKeyEffects) < 255);

}  // namespace

std::span<const KeyEffect> KeyEffects() { return kKeyEffects; }

void ApplyKeyEffect(uint32_t key, uint32_t value, SimState& state, KeyState& keys) {
  // Every key event a module sends comes here.
  const uint32_t at = key - kFirstEffectKey;
  if (at >= kEffectWindow || kEffectByKey[at] == 0) return;
  const KeyEffect* e = &kKeyEffects[kEffectByKey[at] - 1];
  switch (e->kind) {
    case KeyEffectKind::kToggleOption:
      keys.SetOption(!keys.option());
      break;
    case KeyEffectKind::kToggleToken:
      state.SetToken(e->token, state.Token(e->token) == 0.0 ? 1.0 : 0.0);
      break;
    case KeyEffectKind::kSetToken:
      state.SetToken(e->token, e->value);
      break;
    case KeyEffectKind::kHoldToken:
      state.SetToken(e->token, 1.0);
      break;
    case KeyEffectKind::kDigitUp:
    case KeyEffectKind::kDigitDown: {
      const uint32_t code = frame::TruncToWord(state.Token(e->token)) & 0xFFFF;
      const uint32_t shift = static_cast<uint32_t>(e->value);
      const uint32_t digit = (code >> shift) & 0xF;
      const uint32_t next = e->kind == KeyEffectKind::kDigitUp ? (digit >= 7 ? 0 : digit + 1)
                                                              : (digit == 0 ? 7 : digit - 1);
      state.SetToken(e->token, (code & ~(0xFu << shift)) | (next << shift));
      break;
    }
    case KeyEffectKind::kAltimeterSetting: {
      constexpr double kHpaPerInchOfMercury = 33.8639;
      const double hpa = value / 16.0;
      state.SetToken(e->token, hpa);
      state.SetToken(e->token + 1, hpa / kHpaPerInchOfMercury);
      break;
    }
    case KeyEffectKind::kSetTokenToValue:
      state.SetToken(e->token, value);
      break;
    case KeyEffectKind::kAdfFrequency: {
      const auto digit = [value](uint32_t shift) { return (value >> shift) & 0xF; };
      state.SetAircraftVar(480, e->token, digit(24) * 256 + digit(20) * 16 + digit(16));
      state.SetAircraftVar(481, e->token, digit(28) * 256 + digit(12));
      break;
    }
    case KeyEffectKind::kSetAircraftVar:
      state.SetAircraftVar(e->token, 0, e->value);
      break;
    case KeyEffectKind::kStepAircraftVar:
      state.SetAircraftVar(e->token, 0,
                           std::clamp(state.AircraftVar(e->token, 0) + e->value, 0.0, 4.0));
      break;
  }
}

void ReleaseUnheldTokens(SimState& state, KeyState& keys) {
  for (const KeyEffect& e : kKeyEffects) {
    if (e.kind == KeyEffectKind::kHoldToken && !keys.SentSinceLastAsked(e.key)) {
      state.SetToken(e.token, 0.0);
    }
  }
}

}  // namespace simhost
