#include "navigation/nvu_route_files.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/kept_format.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "navigation/heading.h"
#include "navigation/heading_panels.h"
#include "navigation/nvu.h"
#include "navigation/nvu_panels.h"
#include "platform/paths.h"
#include "setup.h"

namespace navcomplex {

char NvuRouteFilePaths[kRouteFileCount][kRouteFileNameSize] = {};
VK_PROBE(NvuRouteFilePaths);
double NvuRouteStartZ[kRouteLegs + 1] = {};
VK_PROBE(NvuRouteStartZ);
double NvuRouteLength[kRouteLegs + 1] = {};
VK_PROBE(NvuRouteLength);
double NvuRouteTrack[kRouteLegs + 1] = {};
VK_PROBE(NvuRouteTrack);
double NvuRouteBeaconZ[kRouteLegs + 1] = {};
VK_PROBE(NvuRouteBeaconZ);
double NvuRouteBeaconS[kRouteLegs + 1] = {};
VK_PROBE(NvuRouteBeaconS);
double NvuRouteMapAngle[kRouteLegs + 1] = {};
VK_PROBE(NvuRouteMapAngle);
int32_t NvuRouteBeaconFlag[kRouteLegs + 1] = {};
VK_PROBE(NvuRouteBeaconFlag);
int32_t NvuRouteTurnAnticipation[kRouteLegs + 1] = {};
VK_PROBE(NvuRouteTurnAnticipation);
double NvuRouteSpare[kRouteLegs + 1] = {};
VK_PROBE(NvuRouteSpare);
int32_t NvuRouteChannel[kRouteLegs + 1] = {};
VK_PROBE(NvuRouteChannel);
int32_t NvuRoutePointCount = 1;
VK_PROBE(NvuRoutePointCount);
double NvuRouteFork = 0.0;
VK_PROBE(NvuRouteFork);

int32_t SORB_c_num = 0;
VK_PROBE(SORB_c_num);
int32_t SORB_c_file_num = 1;
VK_PROBE(SORB_c_file_num);
int32_t SORB_c_virt_avto = 0;
VK_PROBE(SORB_c_virt_avto);
int32_t SORB_c_virt_avto_shir = 0;
VK_PROBE(SORB_c_virt_avto_shir);
int32_t SORB_c_virt_zpu_p = 0;
VK_PROBE(SORB_c_virt_zpu_p);
int32_t SORB_virt_n_rsbn_kanal = 0;
VK_PROBE(SORB_virt_n_rsbn_kanal);

int32_t NvuEntryRequest = 0;
VK_PROBE(NvuEntryRequest);
int32_t NvuFileReadRequest = 0;
VK_PROBE(NvuFileReadRequest);
int32_t NvuAutoEntryTicks = 0;
VK_PROBE(NvuAutoEntryTicks);
int32_t NvuAutoEntryWord = 0;
VK_PROBE(NvuAutoEntryWord);
uint32_t NvuAutoEntryWordKeys = 0;
VK_PROBE(NvuAutoEntryWordKeys);
int32_t SORB_nvu_predupr_1 = 0;
VK_PROBE(SORB_nvu_predupr_1);
int32_t NvuChannelPushTicks = 0;
VK_PROBE(NvuChannelPushTicks);
int32_t NvuFileLampTicks = 0;
VK_PROBE(NvuFileLampTicks);
int32_t NvuEntryLampTicks = 0;
VK_PROBE(NvuEntryLampTicks);
int32_t NvuRealignLampTicks = 0;
VK_PROBE(NvuRealignLampTicks);
int32_t NvuRealignLamp = 0;
VK_PROBE(NvuRealignLamp);
int32_t NvuRealignCover = 1;  // closed at load
VK_PROBE(NvuRealignCover);
int32_t NvuCoverTicks = 0;
VK_PROBE(NvuCoverTicks);
int32_t NvuRouteFileResult = 0;
VK_PROBE(NvuRouteFileResult);
int32_t NvuRouteFileRead = 0;
VK_PROBE(NvuRouteFileRead);

namespace {

constexpr int32_t kFirstLeg = 1;
constexpr int32_t kLastLeg = kRouteLegs;
constexpr int32_t kAutoEntryDelayTicks = 36;  // the entry comes on the 37th tick of the notice
constexpr int32_t kChannelPushTicks = 40;
constexpr int32_t kFileLampTicks = 10;
constexpr int32_t kEntryLampTicks = 6;
constexpr int32_t kRealignLampTicks = 9;
constexpr int16_t kRealignAlignTicks = 9;
constexpr int32_t kCoverOpenTicks = 90;
constexpr double kForkLimit = 180.0;
constexpr double kLatitudeUnits = 40007000.0;  // token 71: units per turn of latitude

// Bitmap resource ids.
constexpr uint32_t kBmpVirtNav = 0x2020;
constexpr uint32_t kBmpLamp = 0x2021;
constexpr uint32_t kBmpCover = 0x2022;

sdk::MODULE_VAR LatitudeVar = {71, nullptr, 0, 0.0, 0.0};

void StoreTables(const RouteTable& t) {
  NvuRoutePointCount = t.pointCount;
  NvuRouteFork = t.fork;
  for (int j = kFirstLeg; j <= kLastLeg; ++j) {
    const RouteLeg& leg = t.legs[j];
    NvuRouteStartZ[j] = leg.startZ;
    NvuRouteLength[j] = leg.length;
    NvuRouteTrack[j] = leg.track;
    NvuRouteBeaconZ[j] = leg.beaconZ;
    NvuRouteBeaconS[j] = leg.beaconS;
    NvuRouteMapAngle[j] = leg.beaconMapAngle;
    NvuRouteBeaconFlag[j] = leg.beaconFlag;
    NvuRouteTurnAnticipation[j] = leg.turnAnticipation;
    NvuRouteSpare[j] = leg.spare;
    NvuRouteChannel[j] = leg.beaconChannel;
  }
}

// The file of the current number: 1 read into the tables, 0 not opened, -1 refused. A file that
// does not hold a whole route leaves the tables as they were.
int32_t ReadRouteFile() {
  if (SORB_c_file_num < 1 || SORB_c_file_num > kRouteFileCount) return 0;
  std::FILE* file = platform::OpenFile(ConfigPath(NvuRouteFilePaths[SORB_c_file_num - 1]), "rb");
  if (file == nullptr) return 0;
  std::array<unsigned char, kRouteFileBytes> bytes{};
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  RouteTable table;
  if (!DecodeRouteFile(bytes.data(), got, &table)) return -1;
  StoreTables(table);
  return 1;
}

// Whether the crew can see that a leg change waits for its word or is about to: from the turn
// warning on (the turn lamp lit, 2 km before the change point) through the wait. Not while the
// data-entry panel has still to take the notice of the last change: the leg number has not
// advanced yet, and the automatic entry that comes with it ends a wait.
bool WordAwaited() {
  return (SORB_nvu_smena_zhdet == 1 || SORB_nvu_smen_trig_2 == 1) &&
         SORB_nvu_smena_kompl_virtnav == 0;
}

// Leg entry: leg L into the working set (its start only for leg 1, its beacon when it has one)
// and leg L + 1 into the standby set. The standby set then holds the next leg, which lets the
// computer's next leg change come; the working set's offset pair is its own leg's beacon only for
// a leg that has one. It ends any keying by hand of either, and a leg change's wait for the
// crew's word: the entry is that word, and puts in what the crew was keying. On leg 1 it puts the
// working set back at the leg's start only as over the departure point: not from the turn warning
// on through the wait (the word given as soon as the lamp lights, or in the wait), where the
// change comes from where the aircraft flies into leg 2, nor after a change while the leg number
// has not advanced yet (an entry of the meridian toggle then), where the working set already
// holds leg 2. Once the turn warning has lit on leg 1, the same holds until the change onto leg 2
// has come, whether the lamp stays lit or went dark again (the crew lowered the preset a step,
// which re-arms the warning): the crew near the change point means the word, not a start over.
// Without a route read since the module loaded (a restored flight whose file the crew has not read
// again) the tables are empty: the entry puts in nothing, neither a leg nor a preset nor a channel,
// and ends no wait, so that a leg the crew keyed stays for the manual set change.
void EnterLeg() {
  NvuEntryRequest = 0;
  if (NvuRouteFileRead != 1) return;
  const int32_t l = SORB_c_num;
  const RouteLeg leg = NvuRouteLeg(l);
  NvuChannelPushTicks = kChannelPushTicks;
  SORB_nvu_v51_per_lbu = l < NvuRoutePointCount ? TurnPresetOf(leg.turnAnticipation) : 0;
  if (NvuPowered == 1) {
    CoordinateSet& working = NvuWorkingSet();
    CoordinateSet& standby = NvuStandbySet();
    if (l == kFirstLeg && SORB_nvu_predupr_1 == 0 && SORB_nvu_smena_zhdet == 0 &&
        SORB_nvu_smen_trig_2 == 0 && SORB_nvu_smena_kompl_virtnav == 0) {
      working.z = leg.startZ * 1000.0;
      working.s = -leg.length * 1000.0;
      working.track = leg.track;
      NvuSetTrackCounter(working, working.track);
    }
    if (leg.beaconFlag == 1) {
      working.offsetZ = leg.beaconZ * 1000.0;
      working.offsetS = leg.beaconS * 1000.0;
      SORB_nvu_ugol_karty = leg.beaconMapAngle;
    }
    SORB_nvu_rsbn_vvod = leg.beaconFlag == 1 ? 1 : 0;
    const RouteLeg next = NvuRouteLeg(l + 1);
    standby.offsetS = -next.length * 1000.0;
    standby.offsetZ = next.startZ * 1000.0;
    standby.track = WrapTrack(SORB_c_virt_zpu_p * NvuRouteFork + next.track);
    NvuSetTrackCounter(standby, standby.track);
    SORB_nvu_rez_kompl_vvod = 1;
    SORB_nvu_rez_kompl_okno = 0;
    SORB_nvu_smena_zhdet = 0;
    SORB_nvu_rsbn_zhdet = 0;
  }
}

// Realignment to the arrival airport's meridian: the heading system's gyros and the working
// set's track turn by the fork, and the next tick enters the next leg with the fork.
void Realign() {
  if (NvuRealignCover != 0 || SORB_c_virt_zpu_p != 0 || SORB_c_num == kFirstLeg) return;
  NvuRealignLamp = 1;
  NvuRealignLampTicks = kRealignLampTicks;
  TksAlignTicks = kRealignAlignTicks;
  SORB_tks_ga_1_error += NvuRouteFork;
  SORB_tks_ga_2_error += NvuRouteFork;
  SORB_c_virt_zpu_p = 1;
  if (NvuPowered == 1) {
    CoordinateSet& working = NvuWorkingSet();
    working.track = WrapTrack(NvuTrackAngle + NvuRouteFork);
    NvuSetTrackCounter(working, working.track);
  }
  NvuEntryRequest = 1;
}

// ---- the panel
// ------------------------------------------------------------------------------------

double Lamp(bool lit) { return lit ? 0.0 : -1.0; }

double FileLamp(sdk::ElementHeader*) { return Lamp(NvuFileLampTicks > 0); }
double EntryLamp(sdk::ElementHeader*) { return Lamp(NvuEntryLampTicks > 0); }
double AutoLatitudeLamp(sdk::ElementHeader*) { return Lamp(SORB_c_virt_avto_shir == 1); }
double AutoEntryLamp(sdk::ElementHeader*) { return Lamp(SORB_c_virt_avto == 1); }
double CorrectionLamp(sdk::ElementHeader*) { return Lamp(NvuRouteLeg(SORB_c_num).beaconFlag == 1); }
double ArrivalLamp(sdk::ElementHeader*) { return Lamp(SORB_c_virt_zpu_p == 1); }
double RealignLamp(sdk::ElementHeader*) { return Lamp(NvuRealignLamp == 1); }
double Cover(sdk::ElementHeader*) { return Lamp(NvuRealignCover == 1); }

template <typename T>
double ShowText(sdk::ElementHeader* e, frame::KeptFormat<T>& kept, T value) {
  auto* s = reinterpret_cast<sdk::StringElement*>(e);
  if (s->text != nullptr && s->text_size > 0) kept.Write(s->text, s->text_size, value);
  return 0.0;
}
double LegText(sdk::ElementHeader* e) {
  static frame::KeptFormat<int32_t> kept("%2d");
  return ShowText(e, kept, SORB_c_num);
}
double ForkText(sdk::ElementHeader* e) {
  static frame::KeptFormat<double> kept("%4.1f");
  return ShowText(e, kept, NvuRouteFork);
}
double FileText(sdk::ElementHeader* e) {
  static frame::KeptFormat<int32_t> kept("%3d");
  return ShowText(e, kept, SORB_c_file_num);
}

const char* MeridianText(double) {
  return SORB_c_virt_zpu_p == 1 ? "airport of arrival" : "departure";
}
const char* CorrectionText(double) {
  return NvuRouteLeg(SORB_c_num).beaconFlag == 1 ? "approved" : "prohibited";
}

bool Manual() { return SORB_c_virt_avto == 0; }

int32_t LegDown(sdk::PixPoint*, uint32_t) {
  if (Manual() && SORB_c_num > kFirstLeg) --SORB_c_num;
  return 1;
}
int32_t LegUp(sdk::PixPoint*, uint32_t) {
  if (Manual() && SORB_c_num < kLastLeg) ++SORB_c_num;
  return 1;
}
int32_t FileDown(sdk::PixPoint*, uint32_t) {
  if (Manual() && SORB_c_file_num > 1) --SORB_c_file_num;
  return 1;
}
int32_t FileUp(sdk::PixPoint*, uint32_t) {
  if (Manual() && SORB_c_file_num < kRouteFileCount) ++SORB_c_file_num;
  return 1;
}
int32_t FileRead(sdk::PixPoint*, uint32_t) {
  if (Manual()) {
    NvuFileReadRequest = 1;
    NvuFileLampTicks = kFileLampTicks;
  }
  return 1;
}
// Switched on (from off, or off and on again) from the turn lamp lighting through a leg change's
// wait, it is the crew's word, however the standby set was filled: the route's next leg is
// entered at the next tick and the change comes into it, at the change point or at once where
// that is behind. Switched on while the computer is unpowered, the word is kept: the computer
// cannot see the change point then, and its dead reckoning, stopped while unpowered, may reach the
// turn warning only some seconds after power returns. Switched off, it is withdrawn.
int32_t AutoEntryToggle(sdk::PixPoint*, uint32_t) {
  SORB_c_virt_avto = SORB_c_virt_avto == 1 ? 0 : 1;
  NvuAutoEntryWord = 0;
  if (SORB_c_virt_avto == 1 && WordAwaited()) NvuEntryRequest = 1;
  if (SORB_c_virt_avto == 1 && NvuPowered == 0) {
    NvuAutoEntryWord = 1;
    NvuAutoEntryWordKeys = NvuStandbyKeys;
  }
  return 1;
}
int32_t Enter(sdk::PixPoint*, uint32_t) {
  if (Manual()) {
    NvuEntryRequest = 1;
    NvuEntryLampTicks = kEntryLampTicks;
  }
  return 1;
}
int32_t AutoLatitudeToggle(sdk::PixPoint*, uint32_t) {
  SORB_c_virt_avto_shir = SORB_c_virt_avto_shir == 1 ? 0 : 1;
  return 1;
}
int32_t MeridianToggle(sdk::PixPoint*, uint32_t) {
  SORB_c_virt_zpu_p = SORB_c_virt_zpu_p == 1 ? 0 : 1;
  NvuEntryRequest = 1;
  return 1;
}
// The limits are tested before the step, so the fork may end one step beyond them.
double ForkStep(uint32_t flags) { return (flags & sdk::kMouseRightSingle) != 0 ? 1.0 : 0.1; }
int32_t ForkDown(sdk::PixPoint*, uint32_t flags) {
  if (NvuRouteFork > -kForkLimit) NvuRouteFork -= ForkStep(flags);
  return 1;
}
int32_t ForkUp(sdk::PixPoint*, uint32_t flags) {
  if (NvuRouteFork < kForkLimit) NvuRouteFork += ForkStep(flags);
  return 1;
}
int32_t RealignArea(sdk::PixPoint*, uint32_t flags) {
  if ((flags & sdk::kMouseLeftSingle) != 0) Realign();
  if ((flags & sdk::kMouseRightSingle) != 0) {
    if (NvuRealignCover == 1) {
      NvuRealignCover = 0;
      NvuCoverTicks = kCoverOpenTicks;
    } else {
      NvuRealignCover = 1;
      NvuCoverTicks = 0;
    }
  }
  return 1;
}

frame::ElementDef LampElement(int32_t x, int32_t y, sdk::ElementCallback callback,
                              uint32_t bitmap = kBmpLamp) {
  return {.kind = sdk::kElementIcon,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = sdk::kImageUseTransparency | sdk::kImageUseErase | sdk::kImageUseBright,
          .callback = callback,
          .pictures = 1};
}

frame::ElementDef TextElement(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementString,
          .x = x,
          .y = y,
          .flags = sdk::kImageUseTransparency | sdk::kImageUseErase | sdk::kImageUseBright,
          .callback = callback,
          .textSize = 16};
}

constexpr uint32_t kLeftRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;
constexpr uint32_t kBothRepeat = kLeftRepeat | sdk::kMouseRightSingle;
constexpr uint32_t kBoth = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;

}  // namespace

RouteLeg NvuRouteLeg(int32_t leg) {
  if (leg < kFirstLeg || leg > kLastLeg) return {};
  const auto j = static_cast<std::size_t>(leg);
  return {NvuRouteStartZ[j],     NvuRouteLength[j],           NvuRouteTrack[j],
          NvuRouteBeaconZ[j],    NvuRouteBeaconS[j],          NvuRouteMapAngle[j],
          NvuRouteBeaconFlag[j], NvuRouteTurnAnticipation[j], NvuRouteSpare[j],
          NvuRouteChannel[j]};
}

double WrapTrack(double degrees) {
  if (degrees > 360.0) degrees -= 360.0;
  if (degrees < 0.0) degrees += 360.0;
  return degrees;
}

int8_t TurnPresetOf(int32_t anticipationKm) {
  return static_cast<int8_t>(
      static_cast<uint8_t>(static_cast<uint32_t>(anticipationKm / 5) & 0xFF));
}

void NvuRouteFileNames() {
  for (int n = 1; n <= kRouteFileCount; ++n) {
    std::snprintf(NvuRouteFilePaths[n - 1], kRouteFileNameSize,
                  "\\gauges\\Vk730m_cfg\\nvu_dat_%d.dat", n);
  }
}

void NvuDataUpdate() {
  // Whether the turn warning has lit on leg 1 since the last set change: read before the notice of
  // a change is taken below, which advances the leg number.
  if (SORB_nvu_smena_kompl_virtnav == 1) {
    SORB_nvu_predupr_1 = 0;
  } else if (SORB_nvu_smen_trig_2 == 1 && SORB_c_num == kFirstLeg) {
    SORB_nvu_predupr_1 = 1;
  }
  // 1 to 3. Timers.
  if (NvuEntryLampTicks > 0) --NvuEntryLampTicks;
  if (NvuRealignLampTicks > 0 && --NvuRealignLampTicks == 0) NvuRealignLamp = 0;
  if (NvuCoverTicks > 0 && --NvuCoverTicks == 0) NvuRealignCover = 1;
  // 4. After a set change the leg number advances; with automatic entry the next leg is entered
  // on the 37th tick of the notice (the swap tick counts as the first). Without it the crew
  // enters it, and the computer's next leg change waits for that entry. With automatic entry on
  // and no notice waiting, a standby set that has not had the next leg since the last change gets
  // it now: automatic entry switched on after a change made without it, or an automatic entry
  // that came while the computer was unpowered. The leg number advanced at that change or that
  // entry already. It needs a route read since the module loaded: a restored flight's tables are
  // empty until the crew reads its file again. A later read that failed (a file number stepped one
  // too far) left the tables of that read as they were.
  if (SORB_nvu_smena_kompl_virtnav == 1) {
    if (SORB_c_virt_avto == 1) {
      if (++NvuAutoEntryTicks > kAutoEntryDelayTicks) {
        if (SORB_c_num < kLastLeg) ++SORB_c_num;
        NvuEntryRequest = 1;
        NvuAutoEntryTicks = 0;
        SORB_nvu_smena_kompl_virtnav = 0;
      }
    } else {
      if (SORB_c_num < kLastLeg) ++SORB_c_num;
      SORB_nvu_smena_kompl_virtnav = 0;
    }
  } else if (SORB_c_virt_avto == 1 && SORB_nvu_rez_kompl_vvod == 0 && NvuPowered == 1 &&
             NvuRouteFileRead == 1) {
    NvuEntryRequest = 1;
  }
  // Automatic entry switched on as the word while the computer was unpowered: an entry then puts
  // in no leg, so it is made once the computer is powered and the change waits or its warning is
  // lit: at once when power returns so, else when the warning lights. A set change that comes
  // first (the standby set held a leg the crew keyed well before) ends it, and so does a key into
  // the standby set after it: the crew gives the word for that keying when it is whole.
  if (NvuAutoEntryWord == 1) {
    if (SORB_nvu_smena_kompl_virtnav == 1 || NvuStandbyKeys != NvuAutoEntryWordKeys) {
      NvuAutoEntryWord = 0;
    } else if (NvuPowered == 1 && WordAwaited()) {
      NvuEntryRequest = 1;
      NvuAutoEntryWord = 0;
    }
  }
  // 5. Automatic latitude.
  if (SORB_c_virt_avto_shir == 1) {
    frame::host::lookup_var(&LatitudeVar);
    const double latitude = LatitudeVar.var_value / kLatitudeUnits * 360.0;
    if (std::isfinite(latitude)) SORB_tks_schirota_zad = latitude;
  }
  // 6, 7.
  if (NvuEntryRequest == 1) EnterLeg();
  if (NvuChannelPushTicks < 1) {
    SORB_virt_n_rsbn_kanal = 0;
  } else {
    --NvuChannelPushTicks;
    SORB_virt_n_rsbn_kanal = NvuRouteLeg(SORB_c_num).beaconChannel;
  }
  // 8, 9. A file that does not open or is refused puts the lamp out at once.
  if (NvuFileLampTicks > 0) --NvuFileLampTicks;
  if (NvuFileReadRequest == 1) {
    NvuRouteFileResult = ReadRouteFile();
    if (NvuRouteFileResult == 1) {
      NvuRouteFileRead = 1;
      SORB_c_num = kFirstLeg;
    } else {
      NvuFileLampTicks = 0;
    }
    NvuFileReadRequest = 0;
  }
}

sdk::GaugeHeader* VirtNavGauge() {
  static frame::Gauge gauge(
      {
          .name = "VirtNav",
          .sizeMm = 170,
          .elements =
              {
                  {.kind = sdk::kElementStatic, .bitmap = kBmpVirtNav},
                  LampElement(270, 13, frame::Shielded<FileLamp>),
                  LampElement(95, 87, frame::Shielded<EntryLamp>),
                  LampElement(265, 87, frame::Shielded<AutoLatitudeLamp>),
                  LampElement(15, 87, frame::Shielded<AutoEntryLamp>),
                  LampElement(188, 83, frame::Shielded<CorrectionLamp>),
                  TextElement(42, 26, frame::Shielded<LegText>),
                  TextElement(372, 26, frame::Shielded<ForkText>),
                  TextElement(166, 26, frame::Shielded<FileText>),
                  LampElement(390, 87, frame::Shielded<ArrivalLamp>),
                  LampElement(535, 46, frame::Shielded<RealignLamp>),
                  LampElement(525, 36, frame::Shielded<Cover>, kBmpCover),
              },
          .mouse =
              frame::InGaugePixels({
                  frame::MouseParent(),
                  frame::MouseParent(17, 21, 85, 32),
                  frame::MouseTooltip("Leg number"),
                  frame::MouseChild(14, 23, 25, 30, sdk::kCursorDownArrow, kLeftRepeat,
                                    frame::Shielded<LegDown>),
                  frame::MouseChild(79, 23, 25, 30, sdk::kCursorUpArrow, kLeftRepeat,
                                    frame::Shielded<LegUp>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(141, 21, 103, 32),
                  frame::MouseTooltip("File number"),
                  frame::MouseChild(138, 23, 25, 30, sdk::kCursorDownArrow, kLeftRepeat,
                                    frame::Shielded<FileDown>),
                  frame::MouseChild(222, 23, 25, 30, sdk::kCursorUpArrow, kLeftRepeat,
                                    frame::Shielded<FileUp>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(265, 10, 65, 25),
                  frame::MouseTooltip("File reading"),
                  frame::MouseChild(265, 10, 65, 25, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<FileRead>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(10, 84, 65, 25),
                  frame::MouseTooltip("NVU data auto enter"),
                  frame::MouseChild(10, 84, 65, 25, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<AutoEntryToggle>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(90, 84, 65, 25),
                  frame::MouseTooltip("NVU data enter"),
                  frame::MouseChild(90, 84, 65, 25, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<Enter>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(260, 84, 65, 25),
                  frame::MouseTooltip("NVU latitude auto mode"),
                  frame::MouseChild(260, 84, 65, 25, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<AutoLatitudeToggle>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(385, 85, 75, 22),
                  frame::MouseTooltip("TKS alignment longitude (%1!s!)",
                                      {{.text = frame::Shielded<MeridianText>}}),
                  frame::MouseChild(385, 85, 75, 22, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<MeridianToggle>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(184, 79, 36, 36),
                  frame::MouseTooltip("RSBN correction mode (%1!s!)",
                                      {{.text = frame::Shielded<CorrectionText>}}),
                  frame::MouseParentEnd(),
                  frame::MouseParent(349, 21, 157, 32),
                  frame::MouseTooltip("Fork"),
                  frame::MouseChild(345, 23, 25, 30, sdk::kCursorDownArrow, kBothRepeat,
                                    frame::Shielded<ForkDown>),
                  frame::MouseChild(485, 23, 25, 30, sdk::kCursorUpArrow, kBothRepeat,
                                    frame::Shielded<ForkUp>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(525, 36, 45, 45),
                  frame::MouseTooltip("NVU/TKC arrival airport meridian realignment"),
                  frame::MouseChild(525, 36, 45, 45, sdk::kCursorHand, kBoth,
                                    frame::Shielded<RealignArea>),
                  frame::MouseParentEnd(),
                  frame::MouseParentEnd(),
              }),
      });
  return gauge.header();
}

}  // namespace navcomplex
