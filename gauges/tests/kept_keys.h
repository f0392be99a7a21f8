// One saved key of each of the five modules, with a value the module keeps there once restored
// and a fresh module never holds (a breaker or switch in its other position, another check-card
// page), for the tests that check a flight's state reaches every module.
#pragma once

namespace kept_keys {

struct KeptKey {
  const char* module;
  const char* key;
  double restored;
};

inline constexpr KeptKey kKeptKeys[] = {
    {"navcomplex", "SORB_azs_dek_1", 1},
    {"engsystems", "ECTL2SW_CTRLE1", 0},  // engine 1's control switch on
    {"tcasgauge", "TCAS_azs_otv", 0},     // the answer breaker off
    {"soundgauge", "CCard_s_dwActivePage", 2},
    {"auxgauge", "XRDpps_dvig_0", 1},
};

}  // namespace kept_keys
