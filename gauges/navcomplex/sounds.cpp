#include "sounds.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/absu_warnings.h"
#include "flight/air_instruments.h"
#include "flight/altimeters.h"
#include "flight/annunciators.h"
#include "flight/attitude.h"
#include "flight/autothrottle_panel.h"
#include "flight/breakers.h"
#include "flight/gear_trim.h"
#include "flight/lights.h"
#include "flight/radio_alt.h"
#include "flight/recorder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/state_key.h"
#include "navigation/air_data.h"
#include "navigation/ark.h"
#include "navigation/doppler.h"
#include "navigation/heading.h"
#include "navigation/heading_panels.h"
#include "navigation/indicators.h"
#include "navigation/kursmp.h"
#include "navigation/nvu_panels.h"
#include "navigation/radios.h"
#include "navigation/rsbn.h"
#include "platform/profile.h"
#include "power_feed.h"
#include "setup.h"

namespace navcomplex {

const std::array<CockpitSoundSpec, kCockpitSoundCount> kCockpitSoundSpecs = {{
    {"sirena_pr.wav", "sirena_lev"},    // autopilot siren, looped
    {"sirena.wav", "sirena_lev"},       // second autopilot siren, looped
    {"telefony.wav", "telefony_lev"},   // headset alert tone, looped
    {"omi_1.wav", "zvonok_lev"},        // outer marker tone, looped
    {"omi_2.wav", "zvonok_lev"},        // middle marker tone, looped
    {"omi_3.wav", "zvonok_lev"},        // inner marker tone, looped
    {"dinamik.wav", "dinamik_lev"},     // loudspeaker warning, looped
    {"dinamik_pr.wav", "dinamik_lev"},  // second loudspeaker warning, looped
    {"tumb_fix.wav", "key_lev"},        // latching switch
    {"tumb_no_fix.wav", "key_lev"},     // push button or spring-loaded switch
    {"galetn.wav", "key_lev"},          // rotary selector
    {"kolp.wav", "key_lev"},            // guard cover
}};

frame::CSoundDevice* SoundDevice = nullptr;
frame::CSound* CockpitSound[kCockpitSoundCount] = {};
int32_t CockpitSoundVolume[kCockpitSoundCount] = {};
VK_PROBE(CockpitSoundVolume);
int32_t CockpitSoundPlays[kCockpitSoundCount] = {};
VK_PROBE(CockpitSoundPlays);
int32_t SoundEnabled = 1;
VK_PROBE(SoundEnabled);
int32_t KeySoundOn = 1;
VK_PROBE(KeySoundOn);
int32_t ClickHoldTicks = kClickHoldTicksAtLoad;
VK_PROBE(ClickHoldTicks);
int32_t ClickGroupSum[kClickGroupCount] = {};
VK_PROBE(ClickGroupSum);
int32_t ClickGroupPrevious[kClickGroupCount] = {};
VK_PROBE(ClickGroupPrevious);
int32_t ClickGroupPending[kClickGroupCount] = {};
VK_PROBE(ClickGroupPending);

namespace {

constexpr char kConfigFile[] = "\\gauges\\vk730m_cfg\\vk730_gau.cfg";
constexpr char kSoundFolder[] = "\\gauges\\vk730m_cfg\\sound\\";
constexpr char kSoundSection[] = "sound";
constexpr uint32_t kCooperativeNormal = 1;

// A click group's members as template arguments (each a global of this module): the list of
// their addresses, and the per-tick sum as one load and add for each member. The sum is taken
// unsigned, so one past the 32-bit range wraps, and the order of its terms does not change it.
template <auto&... V>
struct ClickList {
  static constexpr ClickMember kMembers[] = {ClickMember(&std::as_const(V))...};
  static int32_t Sum() {
    return static_cast<int32_t>((0u + ... + static_cast<uint32_t>(static_cast<int32_t>(V))));
  }
};

// Sound 8: latching switches.
using LatchingSwitches =
    ClickList<SORB_diss_azs_rezim, SORB_fice_obogr_1, K58GpsSource, SORB_tks_pult_rezim,
              SORB_azs_fary_rezim_f, SORB_azs_fary_rezim_k, SORB_azs_dme_1_2, SORB_azs_dme_1_2_2p,
              SORB_azs_auasp, SORB_azs_uvid, SORB_azs_eup, AgrPowerSwitch, SORB_azs_kurs_mp1,
              SORB_azs_kurs_mp2, SORB_azs_ark_1, SORB_azs_ark_2, SORB_azs_ark_vor_1,
              SORB_azs_ark_vor_2, SORB_azs_ukv_1, SORB_azs_ukv_2, SORB_azs_fary_k, SORB_azs_fary_f,
              SORB_azs_fary_pol, SORB_azs_koleso_on, AZS_KOLESO, SORB_azs_dek_1, SORB_azs_dek_2,
              SORB_azs_dek_3, TksGa1PowerSwitch, TksGa2PowerSwitch, TksKorrBgmk1Power,
              TksKorrBgmk2Power, TksArret1Power, TksArret2Power, TksHeatingPower, PnpLeftGmkMode,
              PnpRightGmkMode, SORB_azs_pkp_l, SORB_azs_pkp_p, SORB_azs_mgv_k, AZS_SAU_STU,
              SORB_azs_bkk_pit, SORB_key_pnp_zk_sel, ABSU_BUST_1_KEY, ABSU_BUST_2_KEY,
              ABSU_BUST_3_KEY, SORB_rv_5m_num1_azs_rv, SORB_rv_5m_num2_azs_rv,
              SORB_tks_pult_ist_schir, SORB_tks_pult_potreb, SORB_tks_pult_korr_agr,
              SORB_absu_dempf_rp, SORB_azs_prod_upr, SORB_svs_azs_vkl, SORB_svs_azs_obogr,
              SORB_diss_azs_vkl, SORB_diss_suscha_vkl, NavLightsState, PanelLightState,
              BeaconLightState, PitotHeatState, SORB_fice_mars, SORB_fice_obogr_3,
              SORB_fice_obogr_2, SORB_fice_vent_p, SORB_fice_vent_l, SORB_fice_spu, SORB_fice_sgs,
              SORB_fice_sd75_2, SORB_fice_sd75_1, SORB_azs_vbe_1, SORB_azs_vbe_2, AZS_SIRENA,
              AZS_DINAMIK, SORB_azs_rsbn, SORB_azs_rsbn_opozn, Ip3ScaleSwitch, Ip3PowerSwitch>;
// Sound 9: push buttons and spring-loaded switches.
using PushButtons =
    ClickList<BkkTestSwitch, SORB_at_kanal_key, SORB_msrp_key_1, SORB_msrp_key_2, SORB_msrp_key_3,
              SORB_at_usi_key, SORB_at_podg_key, SORB_t_ark_1_key, SORB_t_ark_2_key,
              TksCorrButtonPressed, AuaspTestSwitch, SORB_absu_pult_key_p_nav,
              SORB_absu_pult_key_p_pos, SORB_absu_pult_key_str, SORB_absu_pult_key_kren,
              SORB_absu_pult_key_bolt, SORB_absu_pult_key_tang, SORB_kurs_mp_pult1_key_vor,
              SORB_kurs_mp_pult1_key_avto, SORB_kurs_mp_pult1_key_km, SORB_kurs_mp_pult2_key_vor,
              SORB_kurs_mp_pult2_key_avto, SORB_kurs_mp_pult2_key_km, SORB_kurs_mp_selekt_key_rsbn,
              SORB_kurs_mp_selekt_key_den, SORB_kurs_mp_selekt_key_marsh, SORB_nvu_v51_key_scisl,
              SORB_nvu_v51_key_korr, SORB_nvu_v51_key_set, SvsTestButton, VK730_KONTR_LAMP,
              Ark1LoopButton, Ark2LoopButton, SpuToggle1, SpuToggle2>;
// Sound 10: rotary selectors.
using RotarySelectors =
    ClickList<SORB_ark_2_vkl, SORB_nvu_v51_per_left, SORB_ark_1_vkl, SORB_iku_left_key,
              SORB_iku_right_key, SORB_iku_2p_left_key, SORB_iku_2p_right_key,
              SORB_absu_pult_perekl, SORB_pnp_p_perekl, SORB_rsbn_pult_per_1_pos,
              SORB_rsbn_pult_per_2_pos, SORB_nvu_v51_per_lbu, SpuSelector>;
// Sound 11: guard covers.
using GuardCovers =
    ClickList<ABSU_BUST_KRY, SORB_azs_koleso_on_kry, SORB_azs_koleso_kry, SORB_azs_pkp_l_kry,
              SORB_azs_pkp_p_kry, SORB_azs_mgv_k_kry, SORB_azs_bkk_pit_kry, SORB_azs_sau_stu_kry,
              SORB_azs_bkk_test_kry, SORB_azs_prod_upr_kry>;

const std::span<const ClickMember> kClickGroups[kClickGroupCount] = {
    LatchingSwitches::kMembers, PushButtons::kMembers, RotarySelectors::kMembers,
    GuardCovers::kMembers};
int32_t (*const kClickGroupSums[kClickGroupCount])() = {&LatchingSwitches::Sum, &PushButtons::Sum,
                                                        &RotarySelectors::Sum, &GuardCovers::Sum};

frame::CSound* Loaded(int n) {
  return n >= 0 && n < kCockpitSoundCount ? CockpitSound[n] : nullptr;
}

// The simulator folder followed by the parts, when the whole fits in 259 characters; else false,
// and nothing is read or loaded from a cut path.
bool JoinBounded(char (&buffer)[kPathSize], std::string_view a, std::string_view b,
                 std::string_view c = {}) {
  std::memset(buffer, 0, kPathSize);
  if (a.size() + b.size() + c.size() > kPathSize - 1) return false;
  char* out = buffer;
  for (std::string_view part : {a, b, c}) {
    if (part.empty()) continue;
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  }
  return true;
}

// A level is any number a 32-bit integer holds, truncated (the volume holds it within 0..100); a
// flag is 0 or 1. A text that is no such number gives the default.
constexpr frame::KeyRange kLevel = frame::KeyRange::Finite(-2147483648.0, 2147483647.0);

int32_t SoundSetting(const char* key, const frame::KeyRange& range, int32_t defaultValue,
                     const char* configPath) {
  return static_cast<int32_t>(
      frame::ReadConfigKey(kSoundSection, key, range, defaultValue, configPath));
}

WarningInputs GatherWarningInputs() {
  WarningInputs in;
  in.sirenRequest = AbsuSirenRequest;
  in.siren2Request = AbsuSiren2Request;
  in.rv5m1Alert = Rv5m1Alert;
  in.vbeAlertTicks = VbeAlertTicks;
  in.markerOuter = MarkerOuter;
  in.markerMiddle = MarkerMiddle;
  in.markerInner = MarkerInner;
  in.auaspAlphaWarn = AuaspAlphaWarn;
  in.auaspGWarn = AuaspGWarn;
  in.speakerRequest = AbsuSpeakerRequest;
  in.speaker2Request1 = AbsuSpeaker2Request1;
  in.speaker2Request2 = AbsuSpeaker2Request2;
  in.speaker2Request3 = AbsuSpeaker2Request3;
  in.soundEnabled = SoundEnabled;
  in.sirenSwitch = AZS_SIRENA;
  in.speakerSwitch = AZS_DINAMIK;
  in.busPower = BusPower;
  return in;
}

}  // namespace

// ---- formulas ----------------------------------------------------------------------------------

WarningAction WarningRule(int n, const WarningInputs& in) {
  const bool on = in.soundEnabled == 1 && in.busPower == 1;
  const bool off = in.soundEnabled == 0 || in.busPower == 0;
  bool start = false;
  bool stop = false;
  switch (n) {
    case 0:
      start = in.sirenRequest >= 1 && in.sirenSwitch == 1 && on;
      stop = in.sirenRequest == 0 || in.sirenSwitch == 0 || off;
      break;
    case 1:
      start = in.siren2Request != 0 && in.sirenSwitch == 1 && on;
      stop = in.siren2Request == 0 || in.sirenSwitch == 0 || off;
      break;
    case 2:
      start = (in.rv5m1Alert == 1 || in.vbeAlertTicks > 0) && on;
      stop = in.rv5m1Alert == 0 || off;
      break;
    case 3:
    case 4:
    case 5: {
      const int32_t marker = n == 3 ? in.markerOuter : n == 4 ? in.markerMiddle : in.markerInner;
      start = marker == 1 && on;
      stop = marker == 0 || off;
      break;
    }
    case 6: {
      // Summed wide, so no request can overflow the sum.
      const int64_t sum = int64_t{in.auaspAlphaWarn} + in.auaspGWarn + in.speakerRequest;
      start = sum >= 1 && in.speakerSwitch == 1 && on;
      stop = sum == 0 || in.speakerSwitch == 0 || off;
      break;
    }
    case 7:
      start = (in.speaker2Request1 >= 1 || in.speaker2Request2 == 1 || in.speaker2Request3 == 1) &&
              in.speakerSwitch == 1 && on;
      stop = (in.speaker2Request1 == 0 && in.speaker2Request2 == 0 && in.speaker2Request3 == 0) ||
             in.speakerSwitch == 0 || off;
      break;
    default:
      break;
  }
  if (start) return WarningAction::kStart;
  if (stop) return WarningAction::kStop;
  return WarningAction::kNone;
}

std::span<const ClickMember> ClickGroupMembers(int g) {
  if (g < 0 || g >= kClickGroupCount) return {};
  return kClickGroups[g];
}

int32_t ClickGroupSumOf(std::span<const ClickMember> members) {
  uint32_t sum = 0;  // unsigned, so a sum past the 32-bit range wraps instead of overflowing
  for (const ClickMember& m : members) {
    const int32_t value = std::visit([](auto* p) { return static_cast<int32_t>(*p); }, m);
    sum += static_cast<uint32_t>(value);
  }
  return static_cast<int32_t>(sum);
}

int32_t ClickGroupSumNow(int g) {
  if (g < 0 || g >= kClickGroupCount) return 0;
  return kClickGroupSums[g]();
}

namespace {

// The volume of every loaded sound, then the warnings. A warning that is asked for loops on from
// where it is; a stopped one was rewound, so it starts from its beginning. A warning whose sound
// did not load is neither started nor stopped, so its rule is not evaluated.
void UpdateLoadedSounds() {
  for (int n = 0; n < kCockpitSoundCount; ++n) {
    if (CockpitSound[n] != nullptr) CockpitSound[n]->SetVolume(CockpitSoundVolume[n]);
  }
  const WarningInputs inputs = GatherWarningInputs();
  for (int n = 0; n < kWarningSoundCount; ++n) {
    if (CockpitSound[n] == nullptr) continue;
    switch (WarningRule(n, inputs)) {
      case WarningAction::kStart:
        if (SoundIsPlaying(n) == 0) SoundPlay(n, 1, 0);
        break;
      case WarningAction::kStop:
        SoundStop(n);
        break;
      case WarningAction::kNone:
        break;
    }
  }
}

}  // namespace

// ---- the sounds --------------------------------------------------------------------------------

void SoundInit() {
  SoundDevice = new (std::nothrow) frame::CSoundDevice;
  if (SoundDevice == nullptr) return;
  if (SoundDevice->Open(FsMainWindow, kCooperativeNormal) != 0) {
    SoundDevice->Release();
    delete SoundDevice;
    SoundDevice = nullptr;
    return;
  }
  SoundDevice->SetPrimaryFormat(2, 22050, 16);
  char configPath[kPathSize] = {};
  const bool haveConfig = FsRootDir[0] != '\0' && JoinBounded(configPath, FsRootDir, kConfigFile);
  if (haveConfig) {
    for (int n = 0; n < kCockpitSoundCount; ++n) {
      const CockpitSoundSpec& spec = kCockpitSoundSpecs[n];
      CockpitSoundVolume[n] = frame::VolumeForLevel(
          SoundSetting(spec.levelKey, kLevel, kDefaultSoundLevel, configPath));
      char wavePath[kPathSize];
      if (!JoinBounded(wavePath, FsRootDir, kSoundFolder, spec.waveFile)) continue;
      frame::CSound* sound = nullptr;
      SoundDevice->CreateSound(&sound, wavePath, frame::kSoundCapsVolume, nullptr, 1);
      CockpitSound[n] = sound;
      if (sound != nullptr) sound->SetVolume(CockpitSoundVolume[n]);
    }
    SoundEnabled = SoundSetting("sound", frame::kSwitch, 1, configPath);
    KeySoundOn = SoundSetting("key_sound_on", frame::kSwitch, 1, configPath);
  }
  frame::host::trigger_key_event(kKeySoundOff, SoundEnabled != 1 ? 1 : 0);
}

void SoundRelease() {
  for (frame::CSound*& sound : CockpitSound) {
    delete sound;
    sound = nullptr;
  }
  if (SoundDevice != nullptr) {
    SoundDevice->Release();
    delete SoundDevice;
    SoundDevice = nullptr;
  }
}

int32_t SoundIsPlaying(int n) {
  frame::CSound* sound = Loaded(n);
  return sound != nullptr && sound->IsPlaying() != 0 ? 1 : 0;
}

void SoundPlay(int n, int loop, uint32_t startPosition) {
  frame::CSound* sound = Loaded(n);
  if (sound == nullptr) return;
  if (sound->IsPlaying() != 0) {
    sound->Stop();
    sound->Rewind();
  }
  if (startPosition != 0) sound->SetPlayPosition(startPosition);
  sound->Play(0, loop != 0 ? frame::kSoundPlayLooping : 0, 0, frame::kFrequencyUnchanged, 0);
  ++CockpitSoundPlays[n];
}

void SoundStop(int n) {
  frame::CSound* sound = Loaded(n);
  if (sound == nullptr || sound->IsPlaying() == 0) return;
  sound->Stop();
  sound->Rewind();
}

void SoundUpdate() {
  // Volumes and warnings act only on loaded sounds. Without a sound device none loads: one test of
  // all the pointers together then stands for the twenty tests of the two loops.
  uintptr_t anyLoaded = 0;
  for (const frame::CSound* sound : CockpitSound) anyLoaded |= reinterpret_cast<uintptr_t>(sound);
  if (anyLoaded != 0) {
    UpdateLoadedSounds();
  }

  // Clicks: one per group whose positions moved since the previous tick, silent for the first
  // ticks so the start-up restore of the panel makes none.
  if (ClickHoldTicks > 0) --ClickHoldTicks;
  for (int g = 0; g < kClickGroupCount; ++g) {
    ClickGroupSum[g] = ClickGroupSumNow(g);
    if (ClickGroupSum[g] != ClickGroupPrevious[g]) ClickGroupPending[g] = 1;
  }
  if (ClickHoldTicks > 1) {
    for (int32_t& pending : ClickGroupPending) pending = 0;
  }
  for (int g = 0; g < kClickGroupCount; ++g) ClickGroupPrevious[g] = ClickGroupSum[g];
  if (SoundEnabled == 1 && KeySoundOn == 1 && ClickHoldTicks < 2) {
    for (int g = 0; g < kClickGroupCount; ++g) {
      if (ClickGroupPending[g] != 0) SoundPlay(kFirstClickSound + g, 0, 0);
      ClickGroupPending[g] = 0;
    }
  }
}

}  // namespace navcomplex
