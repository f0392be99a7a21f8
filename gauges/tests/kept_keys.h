// One saved key of each of the five modules, with a value the module keeps there once restored
// and a fresh module never holds (a breaker or switch in its other position, another check-card
// page), for the tests that check a flight's state reaches every module; and the global behind
// the key, by its probe, with the other value, which the crew may set it to.
#pragma once

namespace kept_keys {

struct KeptKey {
  const char* module;
  const char* key;
  double restored;
  const char* probe;
  double set;  // what the crew sets it to: a fresh module's value
};

inline constexpr KeptKey kKeptKeys[] = {
    {"navcomplex", "SORB_azs_dek_1", 1, "SORB_azs_dek_1", 0},
    {"engsystems", "ECTL2SW_CTRLE1", 0, "EngineControlSwitch[0]", 2},  // engine 1's switch on
    {"tcasgauge", "TCAS_azs_otv", 0, "azs_otv", 1},                    // the answer breaker off
    {"soundgauge", "CCard_s_dwActivePage", 2, "CardPage", 1},
    {"auxgauge", "XRDpps_dvig_0", 1, "dvig[0]", 0},
};

}  // namespace kept_keys
