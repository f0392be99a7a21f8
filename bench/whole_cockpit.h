// The whole cockpit really working, as the per-tick benchmarks time it natively and under wine64:
// the five modules loaded; batteries, ground power and the three generators on line; the APU run
// up and the three engines started from the start panel; hydraulics pressurised; airborne with
// the gear up; the navigation computer flying the route file of the route calculator's sample
// route with the autopilot engaged in its navigation roll mode on the kinematic aircraft; the
// traffic system in TA/RA with ten intruders drawn on the displays; the crew voice with its
// call-outs. The script checks each of those before anything is timed, so a figure is never
// taken on a cockpit that stayed dark. Relative file names are below scenarios/.
#pragma once

#include <sstream>
#include <string>

#include "simhost/host.h"
#include "simhost/scenario.h"

namespace bench {

inline constexpr char kWholeCockpitScript[] = R"(copy demo_fixtures/eqm_cold.cfg gauges/vk730m_cfg/eqm.cfg
copy roads/fixtures/nvu_dat_sample_route_1.dat gauges\Vk730m_cfg\nvu_dat_1.dat
copy demo_fixtures/crewvoices.ini Gauges/crewvoices.ini
copy soundgauge/fixtures/sound/gear_up.wav Gauges/Vk730m_cfg/SOUND/Crew_01/gear_up.wav
copy soundgauge/fixtures/sound/flaps_15.wav Gauges/Vk730m_cfg/SOUND/Crew_01/flaps_15.wav
copy demo_fixtures/joy.cfg gauges/vk730m_cfg/joy/joy.cfg
joystick add Pad {12345678-ABCD-0123-0123-456789ABCDEF} X,Y 12 0
flight whole.flt
token 331 16383
token 332 16383
token 333 16383
token 334 16383
aircraftvar 95 0 1
token 60 1
token 323 32001
tank 0 6622.516556
load navcomplex
load engsystems
load tcasgauge
load soundgauge
load auxgauge
tick 10
open Vk730MElec
click Vk730MElec 4 left
click Vk730MElec 5 left
click Vk730MElec 6 left
click Vk730MElec 7 left
click Vk730MElec 42 left
tick 4
expect probe engsystems MainDcPower == 1
open Vk730MAPU
click Vk730MAPU 0 left
tick 54
click Vk730MAPU 1 left
tick 11
click Vk730MAPU 4 left
tick
click Vk730MAPU 4 leave
tick 720
expect probe engsystems ApuRunning == 1
hold Vk730MAPU 2 left 150
expect probe engsystems ApuBleedAvailable == 1
open Vk730M_FuelSys
click Vk730M_FuelSys 7 right
click Vk730M_FuelSys 7 left
click Vk730M_FuelSys 0 right
click Vk730M_FuelSys 0 left
click Vk730M_FuelSys 1 right
click Vk730M_FuelSys 1 left
click Vk730M_FuelSys 2 right
click Vk730M_FuelSys 2 left
click Vk730M_FuelSys 3 left
click Vk730M_FuelSys 4 left
click Vk730M_FuelSys 5 left
click Vk730M_FuelSys 6 left
tick
call HStrtESwAndBtns 16 1 1
call HStrtESwAndBtns 0 1 1
call HStrtESwAndBtns 1 1 1
tick
call HStrtESwAndBtns 3 1 1
call HStrtESwAndBtns 6 0 0
call HStrtESwAndBtns 7 0 0
tick
token 627 20
tick 18
token 627 50
tick 2
token 627 62
tick 2
call HStrtESwAndBtns 4 1 1
call HStrtESwAndBtns 6 0 0
call HStrtESwAndBtns 7 0 0
tick
token 646 20
tick 18
token 646 50
tick 2
token 646 62
tick 2
call HStrtESwAndBtns 5 1 1
call HStrtESwAndBtns 6 0 0
call HStrtESwAndBtns 7 0 0
tick
token 665 20
tick 18
token 665 50
tick 2
token 665 62
tick 2
expect element Vk730MENGCTL 28 == 62
open Vk730M_HydrSys
click Vk730M_HydrSys 2 left
click Vk730M_HydrSys 3 left
click Vk730M_HydrSys 1 right
click Vk730M_HydrSys 1 left
tick 360
expect var HYDRO_SET_1_P >= 205
expect var HYDRO_SET_2_P >= 205
expect var HYDRO_SET_3_P >= 205
open FlapsLever
open GearMainTap
click FlapsLever 1 left
tick 3
token 60 0
token 61 160
tick
click GearMainTap 0 left
tick
token 332 0
token 333 0
token 334 0
tick 3
expect probe engsystems GearState == 3
click Vk730MElec 25 left
click Vk730MElec 28 left
click Vk730MElec 31 left
tick 3
expect probe engsystems ElecBusPowered[1] == 1
expect probe engsystems ElecBusPowered[3] == 1
expect slot 113 == 1
probe navcomplex SORB_nvu_v51_key_set 1
probe navcomplex NvuDeadReckoningOn 1
probe navcomplex SORB_nvu_v51_key_scisl 1
probe navcomplex SORB_diss_azs_vkl 1
probe navcomplex SORB_tks_ga_1_pos 306.2
token 336 1
open VirtNav
tick 3
expect probe navcomplex NvuPowered == 1
click VirtNav 4 left
tick
expect probe navcomplex NvuRoutePointCount == 5
click VirtNav 6 left
tick
click VirtNav 5 left
tick 2
expect probe navcomplex NvuCurrentS > -135490
open RA56Pitch1
click RA56Pitch1 0 left
open RA56Pitch2
click RA56Pitch2 0 left
open RA56Pitch3
click RA56Pitch3 0 left
open RA56Bank1
click RA56Bank1 0 left
open RA56Bank2
click RA56Bank2 0 left
open RA56Bank3
click RA56Bank3 0 left
open RA56Yaw1
click RA56Yaw1 0 left
open RA56Yaw2
click RA56Yaw2 0 left
open RA56Yaw3
click RA56Yaw3 0 left
probe navcomplex ABSU_BUST_1_KEY 1
probe navcomplex ABSU_BUST_2_KEY 1
probe navcomplex ABSU_BUST_3_KEY 1
probe navcomplex SORB_azs_pkp_l 1
probe navcomplex SORB_azs_pkp_p 1
probe navcomplex SORB_azs_ga1_vkl 1
probe navcomplex TksGa1PowerSwitch 1
probe navcomplex SORB_tks_pult_potreb 1
probe navcomplex SORB_tks_schirota_zad 0
probe navcomplex TksGa1Drift 0
tick 2
probe navcomplex SORB_cgv1_error_tang 0
probe navcomplex SORB_cgv1_error_kren 0
probe navcomplex SORB_cgv2_error_tang 0
probe navcomplex SORB_cgv2_error_kren 0
probe navcomplex SORB_cgv3_error_tang 0
probe navcomplex SORB_cgv3_error_kren 0
probe navcomplex SORB_tks_ga_1_error 0
token 61 270
token 74 11000
token 614 3352.8
token 86 300
token 79 0
token 77 0
kinematic on
tick 2
probe navcomplex AZS_SAU_STU 1
tick
joystick button 0 2 1
tick
joystick button 0 2 0
joystick button 0 3 1
tick
joystick button 0 3 0
tick
joystick button 0 0 1
tick
joystick button 0 0 0
joystick button 0 5 1
tick
joystick button 0 5 0
tick
joystick button 0 4 1
tick
joystick button 0 4 0
tick
expect probe navcomplex AP_KREN_ON == 1
expect probe navcomplex AP_TANG_ON == 1
expect probe navcomplex SORB_ap_kren_rezim == 4
token 753 27
token 71 6112180.5555555555
token 72 28929372606372.977
token 76 29.921259842519685
token 73 3352.8
token 65 0
open TCAS_Pult
probe tcasgauge tcas_pult_key 1
tick
probe tcasgauge tcas_perekl_prav_pos 7
tick
expect probe tcasgauge TcasWorking == 1
expect probe tcasgauge TcasMode == 7
traffic add 1 PLANE_LATITUDE 55.050 PLANE_LONGITUDE 37.000 PLANE_HEADING_DEGREES_TRUE 90 INDICATED_ALTITUDE 3500 GROUND_VELOCITY 200 VELOCITY_WORLD_Y 0 ATC_ID RA-85001
traffic add 2 PLANE_LATITUDE 54.960 PLANE_LONGITUDE 37.020 PLANE_HEADING_DEGREES_TRUE 10 INDICATED_ALTITUDE 3200 GROUND_VELOCITY 200 VELOCITY_WORLD_Y 5 ATC_ID RA-85002
traffic add 3 PLANE_LATITUDE 55.020 PLANE_LONGITUDE 37.080 PLANE_HEADING_DEGREES_TRUE 200 INDICATED_ALTITUDE 3900 GROUND_VELOCITY 200 VELOCITY_WORLD_Y -5 ATC_ID RA-85003
traffic add 4 PLANE_LATITUDE 54.990 PLANE_LONGITUDE 36.930 PLANE_HEADING_DEGREES_TRUE 300 INDICATED_ALTITUDE 2900 GROUND_VELOCITY 200 VELOCITY_WORLD_Y 0 ATC_ID RA-85004
traffic add 5 PLANE_LATITUDE 55.070 PLANE_LONGITUDE 37.060 PLANE_HEADING_DEGREES_TRUE 45 INDICATED_ALTITUDE 3400 GROUND_VELOCITY 200 VELOCITY_WORLD_Y 0 ATC_ID RA-85005
traffic add 6 PLANE_LATITUDE 54.940 PLANE_LONGITUDE 36.980 PLANE_HEADING_DEGREES_TRUE 135 INDICATED_ALTITUDE 3700 GROUND_VELOCITY 200 VELOCITY_WORLD_Y 0 ATC_ID RA-85006
traffic add 7 PLANE_LATITUDE 55.030 PLANE_LONGITUDE 36.900 PLANE_HEADING_DEGREES_TRUE 270 INDICATED_ALTITUDE 3100 GROUND_VELOCITY 200 VELOCITY_WORLD_Y 0 ATC_ID RA-85007
traffic add 8 PLANE_LATITUDE 54.970 PLANE_LONGITUDE 37.110 PLANE_HEADING_DEGREES_TRUE 180 INDICATED_ALTITUDE 3600 GROUND_VELOCITY 200 VELOCITY_WORLD_Y 0 ATC_ID RA-85008
traffic add 9 PLANE_LATITUDE 55.090 PLANE_LONGITUDE 36.960 PLANE_HEADING_DEGREES_TRUE 0 INDICATED_ALTITUDE 3300 GROUND_VELOCITY 200 VELOCITY_WORLD_Y 0 ATC_ID RA-85009
traffic add 10 PLANE_LATITUDE 54.920 PLANE_LONGITUDE 37.070 PLANE_HEADING_DEGREES_TRUE 225 INDICATED_ALTITUDE 3000 GROUND_VELOCITY 200 VELOCITY_WORLD_Y 0 ATC_ID RA-85010
tick 90
expect probe tcasgauge TcasSlotShown[0] == 1
expect probe tcasgauge TcasSlotShown[9] == 1
expect probe tcasgauge TcasSlotAge[9] > 6
)";

// The panels open in the cockpit: 18 of the five modules, the two traffic displays among them.
inline constexpr const char* kCockpitPanels[] = {
    "PKP_Smooth",     "VirtNav",        "ABSU_Pult",       "IVA_81A",         "IVA_81A_2P",
    "TCAS_Pult",      "Vk730MElec",     "Vk730MAPU",       "Vk730M_FuelSys",  "Vk730M_HydrSys",
    "Vk730M_StartEng", "Vk730MENGCTL",  "Vk730M_SKV",      "FlapsLever",      "GearMainTap",
    "Tablo_1",        "PPS",            "Vk730CheckCards",
};

// Every gauge the set-up script opened; closed for the panels-closed figure.
inline constexpr const char* kSetUpPanels[] = {
    "Vk730MElec", "Vk730MAPU", "Vk730M_FuelSys", "Vk730M_HydrSys", "FlapsLever", "GearMainTap",
    "VirtNav",    "RA56Pitch1", "RA56Pitch2",    "RA56Pitch3",     "RA56Bank1",  "RA56Bank2",
    "RA56Bank3",  "RA56Yaw1",   "RA56Yaw2",      "RA56Yaw3",       "TCAS_Pult",
};

// Brings the host's cockpit up and checks it; with `panelsOpen` the 18 panels are open, without
// every panel is closed. False with the reason in *error.
inline bool SetUpWholeCockpit(simhost::Host& host, const std::string& scenariosDir,
                              bool panelsOpen, std::string* error) {
  std::ostringstream out;
  std::ostringstream err;
  simhost::ScenarioRunner runner(host, out, err);
  std::istringstream script(kWholeCockpitScript);
  if (runner.Run(script, "whole cockpit", scenariosDir) != simhost::kScenarioPassed) {
    *error = "set-up: " + err.str() + out.str();
    return false;
  }
  for (const char* gauge : kSetUpPanels) host.CloseGaugeByName(gauge, error);
  if (panelsOpen) {
    for (const char* gauge : kCockpitPanels) {
      if (!host.OpenGaugeByName(gauge, error)) return false;
    }
  }
  error->clear();
  // A second for the opened panels to settle.
  host.Tick(18);
  return true;
}

}  // namespace bench
