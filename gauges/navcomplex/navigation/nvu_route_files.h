// The navigation computer's route files and its data-entry panel "VirtNav": a route file of the
// route calculator is read into per-leg tables; the current leg's data is entered into the
// computer's two coordinate sets by a button or, with automatic entry on, 37 ticks after every
// leg change; the current leg's short-range beacon channel is pushed to the short-range
// navigation panel; the heading system's set latitude follows the aircraft on request; and the
// computer and the heading system are realigned from the departure meridian to the arrival
// airport's meridian.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "navigation/nvu_route_table.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Navigation computer: SORB_nvu_smena_kompl_virtnav (cleared here), SORB_nvu_rab_kompl,
// NvuPowered, NvuTrackAngle. Host token 71 (latitude). Written in other systems' state: the
// coordinate sets, their desired tracks and setters, the map angle, whether the standby set and
// the working set's beacon were entered (SORB_nvu_rez_kompl_vvod; SORB_nvu_rsbn_vvod, 1 only for
// a leg with a beacon), and the crew's keying by hand and the leg change's wait for its word, which
// an entry ends (SORB_nvu_rez_kompl_okno, SORB_nvu_smena_zhdet, SORB_nvu_rsbn_zhdet) (navigation
// computer); the turn-anticipation preset SORB_nvu_v51_per_lbu (control panel); the set latitude
// SORB_tks_schirota_zad, the gyro errors SORB_tks_ga_1_error and SORB_tks_ga_2_error and the
// alignment counter TksAlignTicks (heading system and its panel). SORB_nvu_rez_kompl_vvod is read
// too: automatic entry enters a leg the standby set lacks; and SORB_nvu_smena_zhdet with the turn
// warning SORB_nvu_smen_trig_2: automatic entry switched on from the warning through a leg
// change's wait is the crew's word, and an entry then on leg 1 leaves the working set where it is;
// the count of keys into the standby set NvuStandbyKeys, a keying after a word kept while
// unpowered.

// ---- owned --------------------------------------------------------------------------------------
inline constexpr int kRouteFileCount = 20;
inline constexpr int kRouteFileNameSize = 48;
// The file of each number 1..20 (entry N - 1), relative to the simulator folder.
extern char NvuRouteFilePaths[kRouteFileCount][kRouteFileNameSize];
// The tables of the file last read, by leg 1..31 (index 0 is never filled and reads 0): start Z,
// length, desired track (departure reference), beacon Z and S (km and degrees as the file holds
// them), beacon map angle, beacon flag (1: radio correction allowed on the leg), turn
// anticipation (km), spare, beacon channel. The route's point count (1 until a file is read) and
// fork (degrees, 0 until then; not saved).
extern double NvuRouteStartZ[kRouteLegs + 1];
extern double NvuRouteLength[kRouteLegs + 1];
extern double NvuRouteTrack[kRouteLegs + 1];
extern double NvuRouteBeaconZ[kRouteLegs + 1];
extern double NvuRouteBeaconS[kRouteLegs + 1];
extern double NvuRouteMapAngle[kRouteLegs + 1];
extern int32_t NvuRouteBeaconFlag[kRouteLegs + 1];
extern int32_t NvuRouteTurnAnticipation[kRouteLegs + 1];
extern double NvuRouteSpare[kRouteLegs + 1];
extern int32_t NvuRouteChannel[kRouteLegs + 1];
extern int32_t NvuRoutePointCount;
extern double NvuRouteFork;
// Panel state, saved with the flight: the current leg (1..31; 0 after loading until a file is read
// or the number is stepped), the file number (1..20), automatic entry and automatic latitude
// (0/1), the meridian reference (0 departure, 1 arrival airport) and the channel pushed to the
// short-range navigation panel (0 none).
extern int32_t SORB_c_num;
extern int32_t SORB_c_file_num;
extern int32_t SORB_c_virt_avto;
extern int32_t SORB_c_virt_avto_shir;
extern int32_t SORB_c_virt_zpu_p;
extern int32_t SORB_virt_n_rsbn_kanal;
// Saved: the turn warning has lit on leg 1 since the last set change (0/1); until that change no
// entry puts the working set back at leg 1's start.
extern int32_t SORB_nvu_predupr_1;
// Not saved: the entry and file-read requests, the automatic-entry and channel-push counters,
// automatic entry switched on as the crew's word while the computer was unpowered (0/1, taken
// once the computer is powered and the change waits or its warning is lit) with the count of keys
// into the standby set at that moment (NvuStandbyKeys), the lamp timers (ticks), the realignment
// lamp, and the realignment cover (1 closed) with its timer.
extern int32_t NvuEntryRequest;
extern int32_t NvuFileReadRequest;
extern int32_t NvuAutoEntryTicks;
extern int32_t NvuAutoEntryWord;
extern uint32_t NvuAutoEntryWordKeys;
extern int32_t NvuChannelPushTicks;
extern int32_t NvuFileLampTicks;
extern int32_t NvuEntryLampTicks;
extern int32_t NvuRealignLampTicks;
extern int32_t NvuRealignLamp;
extern int32_t NvuRealignCover;
extern int32_t NvuCoverTicks;
// The outcome of the latest file read: 1 read, 0 not opened, -1 refused (not a whole route file);
// and whether a read since the module loaded was good (0/1), kept through later failed ones.
extern int32_t NvuRouteFileResult;
extern int32_t NvuRouteFileRead;

// ---- published ----------------------------------------------------------------------------------
// Nothing.

// Module initialisation: the file table.
void NvuRouteFileNames();
// System group, last: after the instrument power feed, before the gauge-side updates.
void NvuDataUpdate();

// The leg of the tables; a number outside 1..31 reads as an empty leg (all 0), so the standby set
// of the 31st leg gets no leg beyond the tables.
RouteLeg NvuRouteLeg(int32_t leg);
// A track brought into 0..360 by one correction each way.
double WrapTrack(double degrees);
// The preset of a leg's turn anticipation (km) in steps of 5 km, as the 8-bit selector holds it.
int8_t TurnPresetOf(int32_t anticipationKm);

sdk::GaugeHeader* VirtNavGauge();

}  // namespace navcomplex
