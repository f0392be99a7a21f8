// Short-range radio navigation: the receiver picks the first beacon of the selected channel
// within 450 km from the station file, computes the great-circle range and the azimuth of the
// aircraft seen from it, limits reception by line of sight, smooths both and declares the fix
// valid once they have settled; its panels, range and azimuth indicator and power switches.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "navigation/rsbn_stations.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Power: InDcPower. Route data: SORB_virt_n_rsbn_kanal (a pushed channel, 0 none). Host tokens 1
// (tick counter), 71 (latitude), 72 (longitude) and 73 (altitude, m). The station file
// "\gauges\ZDR_RSBN_CFG\rsbn_dat.cfg".

// ---- owned; the SORB_ values are saved with the flight under their own names ----------------
extern int32_t SORB_azs_rsbn;            // master power switch, 0/1
extern int32_t SORB_azs_rsbn_opozn;      // identification power switch, 0/1
extern int8_t SORB_rsbn_pult_per_1_pos;  // channel tens switch, 0..4
extern int8_t SORB_rsbn_pult_per_2_pos;  // channel units switch, 0..9
// Not saved. The station table: channel, latitude, longitude (degrees), elevation (m) per
// record; the reload flag (the file is read at the next run).
extern double RsbnStation[kRsbnStations][4];
extern int32_t RsbnReload;
// The receiver: powered, the aircraft's latitude, longitude (degrees) and altitude (m), the
// selected beacon (found, latitude, longitude, elevation), the height above it (m), raw and
// smoothed azimuth (degrees) and ground range (m), settle counters (0..10), line-of-sight flags,
// the settled flags of azimuth and range (0/1).
extern int32_t RsbnPowered;
extern double RsbnAircraftLat, RsbnAircraftLon, RsbnAircraftAlt;
extern int32_t RsbnFound;
extern double RsbnBeaconLat, RsbnBeaconLon, RsbnBeaconElev;
extern double RsbnHeight;
extern double RsbnRawAzimuth, RsbnRawRange;
extern double RsbnSmoothAzimuth, RsbnSmoothRange;
extern int32_t RsbnAzimuthSettle, RsbnRangeSettle;
extern int32_t RsbnAzimuthLos, RsbnRangeLos;
extern int32_t RsbnAzimuthValid, RsbnRangeValid;
// The panel: the selected channel (0..49), the test timer (ticks) and the three test flags
// (azimuth 94.5, whole ten degrees + 1, range 2 km).
extern int32_t RsbnChannel;
extern int32_t RsbnTestTimer;
extern int32_t RsbnTestAzimuth, RsbnTestTens, RsbnTestRange;
// The indicator: shown azimuth (degrees), the range counter (m), the azimuth counter (thousandths
// of a degree), the range drums d0..d3 (rolling), the needles (degrees).
extern double RsbnShownAzimuth;
extern int32_t RsbnRangeCounter, RsbnAzimuthCounter;
extern int32_t RsbnPpdaDrum[4];
extern double RsbnFineNeedle, RsbnCoarseNeedle;

// ---- published ----------------------------------------------------------------------------------
extern double RsbnAzimuth;  // the aircraft's azimuth from the beacon, degrees 0..360
extern double RsbnRange;    // slant range from the beacon, metres
// The smoothed ground range from the beacon, metres: the navigation computer's fix lies in the
// horizontal plane of its coordinate sets.
extern double RsbnGroundRange;
extern int32_t RsbnValid;  // a fix: settled and in line of sight, 0/1
// The channel of the beacon whose range and azimuth the receiver gives: the selected channel at
// the last search that found a beacon (0 before the first). Until the next search after the
// channel is changed it differs from the selected channel, while the values still belong to the
// beacon of the old one.
extern int32_t RsbnBeaconChannel;
// How many steps the crew turned the channel knobs since the module loaded (it wraps): the
// navigation computer takes a knob's step for a key of its beacon.
extern uint32_t RsbnKnobSteps;
// The no-signal flags, 0/1.
extern int32_t RsbnRangeMissing;
extern int32_t RsbnAzimuthMissing;

// Module initialisation: the station file is read at the next run.
void RsbnInit();
// System group, right after the navigation computer.
void RsbnUpdate();
// Gauge group: the indicator, then the panel.
void RsbnPpdaUpdate();
void RsbnPultUpdate();

// ---- formulas -----------------------------------------------------------------------------------
// The longitude difference aircraft - station in -180..180 by one step, 0.0001 when exactly 0.
double LongitudeDelta(double aircraftLon, double stationLon);
// The great-circle angle (degrees) between the aircraft and a station; the arccos argument is
// clamped to -1..1, so rounding above a beacon gives 0 rather than NaN.
double CentralAngleDegrees(double aircraftLat, double stationLat, double deltaLon);
// The true azimuth of the aircraft seen from the station, 0..360 degrees.
double BeaconAzimuth(double aircraftLat, double stationLat, double deltaLon);
// Line of sight for a ground range (m) at a height above the beacon (m).
bool InLineOfSight(double groundRange, double height);
// One smoothing step of the azimuth and of the ground range toward the raw value.
double SmoothAzimuthStep(double smoothed, double raw, int32_t los);
double SmoothRangeStep(double smoothed, double raw, int32_t los);

sdk::GaugeHeader* RsbnPpdaGauge();
sdk::GaugeHeader* RsbnPultGauge();
sdk::GaugeHeader* RsbnPult2Gauge();
sdk::GaugeHeader* AzsRsbnVklGauge();
sdk::GaugeHeader* AzsRsbnVklMGauge();
sdk::GaugeHeader* AzsRsbnOpoznGauge();
sdk::GaugeHeader* AzsRsbnOpoznMGauge();

}  // namespace navcomplex
