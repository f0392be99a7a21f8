#include "key_effects.h"

#include <algorithm>

#include "keys.h"
#include "sdk/panels.h"
#include "state.h"

namespace simhost {

namespace {

constexpr KeyEffect kKeyEffects[] = {
    {sdk::kKeyToggleHostOption, KeyEffectKind::kToggleOption},
    {0x102C1, KeyEffectKind::kToggleToken, 364},   // the main battery switch
    {0x10208, KeyEffectKind::kSetToken, 10, 1.0},  // panel lights on
    {0x10209, KeyEffectKind::kSetToken, 10, 0.0},  // panel lights off
};

}  // namespace

std::span<const KeyEffect> KeyEffects() { return kKeyEffects; }

void ApplyKeyEffect(uint32_t key, SimState& state, KeyState& keys) {
  const auto* e = std::find_if(std::begin(kKeyEffects), std::end(kKeyEffects),
                               [&](const KeyEffect& x) { return x.key == key; });
  if (e == std::end(kKeyEffects)) return;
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
  }
}

}  // namespace simhost
