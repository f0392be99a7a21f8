// Cockpit sounds: two autopilot sirens, the headset alert tone, three marker tones, two
// loudspeaker warnings and four clicks, loaded from "\gauges\vk730m_cfg\sound\" at module
// initialisation at the levels of [sound] in "vk730_gau.cfg". Each tick the warnings start and stop
// on their flags, and one click plays for each group of switches whose sum of positions changed
// since the previous tick; no mouse function plays a sound itself.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <variant>

#include "frame/module_local.h"
#include "frame/wave_player.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems -------------------------------------------------------------------
// BusPower (heading system, 0/1; -1 only from slot 109 written as -1.0); the siren and loudspeaker
// switches AZS_SIRENA, AZS_DINAMIK (breakers); the warning requests AbsuSirenRequest,
// AbsuSiren2Request, AbsuSpeakerRequest, AbsuSpeaker2Request1..3 (autopilot warnings), Rv5m1Alert
// (radio altimeter 1), VbeAlertTicks (VBE_1 altimeter), MarkerOuter, MarkerMiddle, MarkerInner
// (receivers), AuaspAlphaWarn, AuaspGWarn (angle-of-attack indicator); the switch positions of the
// four click groups (ClickGroupMembers).

// ---- owned -------------------------------------------------------------------------------------
inline constexpr int kCockpitSoundCount = 12;
inline constexpr int kWarningSoundCount = 8;  // sounds 0 to 7; 8 to 11 are the clicks
inline constexpr int kClickGroupCount = 4;
inline constexpr int kFirstClickSound = 8;
inline constexpr int32_t kDefaultSoundLevel = 70;
inline constexpr int32_t kClickHoldTicksAtLoad = 90;  // 5 s of ticks without clicks
inline constexpr uint32_t kKeySoundOff = 0x103AE;  // the simulator's own sounds off (1) or on (0)

struct CockpitSoundSpec {
  const char* waveFile;
  const char* levelKey;  // in [sound]
};
extern const std::array<CockpitSoundSpec, kCockpitSoundCount> kCockpitSoundSpecs;

extern frame::CSoundDevice* SoundDevice;                 // null when none opened
extern frame::CSound* CockpitSound[kCockpitSoundCount];  // null when not loaded
extern int32_t CockpitSoundVolume[kCockpitSoundCount];   // hundredths of a decibel, -2000..0
extern int32_t CockpitSoundPlays[kCockpitSoundCount];    // starts since load (diagnostic)
extern int32_t SoundEnabled;                             // [sound] "sound", 1 until read
extern int32_t KeySoundOn;                               // [sound] "key_sound_on", 1 until read
extern int32_t ClickHoldTicks;                           // clicks are silent while above 1
extern int32_t ClickGroupSum[kClickGroupCount];
extern int32_t ClickGroupPrevious[kClickGroupCount];  // the sums of the previous tick, 0 at load
extern int32_t ClickGroupPending[kClickGroupCount];

// ---- published: nothing; key event 0x103AE at initialisation --------------------------------

// Module initialisation and deinitialisation.
void SoundInit();
void SoundRelease();
// 1 when sound n exists and plays, else 0 (also for n outside 0..11).
int32_t SoundIsPlaying(int n);
// Starts sound n from its beginning (or from startPosition when not 0), looped when loop is not 0;
// a sound that plays is stopped and rewound first.
void SoundPlay(int n, int loop, uint32_t startPosition);
// Stops a playing sound and rewinds it.
void SoundStop(int n);
// Always group, first: every tick, held or not.
void SoundUpdate();

// ---- formulas ----------------------------------------------------------------------------------

// What the warning rules read, gathered by SoundUpdate.
struct WarningInputs {
  int32_t sirenRequest = 0;
  int32_t siren2Request = 0;
  int32_t rv5m1Alert = 0;
  int32_t vbeAlertTicks = 0;
  int32_t markerOuter = 0;
  int32_t markerMiddle = 0;
  int32_t markerInner = 0;
  int32_t auaspAlphaWarn = 0;
  int32_t auaspGWarn = 0;
  int32_t speakerRequest = 0;
  int32_t speaker2Request1 = 0;
  int32_t speaker2Request2 = 0;
  int32_t speaker2Request3 = 0;
  int32_t soundEnabled = 1;
  int32_t sirenSwitch = 1;
  int32_t speakerSwitch = 1;
  int32_t busPower = 1;
};
enum class WarningAction { kNone, kStart, kStop };
// The rule of warning sound n (0..7): start when its start condition holds, else stop when its
// stop condition holds, else leave it. Only the headset tone (2) has conditions that can both
// hold; there starting wins, so the altitude-alert countdown alone keeps it sounding.
WarningAction WarningRule(int n, const WarningInputs& in);

// A click group's member: a switch position, 32-bit or 8-bit (taken with its sign).
using ClickMember = std::variant<const int32_t*, const int8_t*>;
// Group g (0..3: latching switches, push buttons, rotary selectors, guard covers).
std::span<const ClickMember> ClickGroupMembers(int g);
// The signed 32-bit sum of the members' positions (wrapping as the 32-bit sum does).
int32_t ClickGroupSumOf(std::span<const ClickMember> members);
// ClickGroupSumOf(ClickGroupMembers(g)) as SoundUpdate takes it each tick, from the members
// parted by width at load; 0 for g outside 0..3.
int32_t ClickGroupSumNow(int g);

}  // namespace navcomplex
