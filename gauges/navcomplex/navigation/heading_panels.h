// Heading-system panels: the TKS control panel (mode, unit selection, set latitude, alignment and
// correction buttons, failure lamps), the gyro-unit power switches and the switches of the
// correction units, bank stabilisation, heating and situation-indicator modes, the navigator's
// heading indicator USH-3 and the two variation panels KM5_1 and KM5_2. The panels only change
// state and show values; the heading system reads the state at its next run.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Heading system: BusPower, TksGa1Heading, TksGa2Heading, TksMk1Heading, TksMk2Heading,
// TksGa1Failed, TksGa2Failed, TksGa1BankLimit, TksGa2BankLimit, MagSensorHeading,
// HostMagVariation; the gyro units' errors SORB_tks_ga_1_error, SORB_tks_ga_2_error (the
// correction buttons change them). Doppler: DissDriftAngle, DissFailed.

// ---- owned; the SORB_ values are saved with the flight under their own names ------------------
extern int8_t SORB_tks_pult_rezim;          // -1 magnetic slaving, 0 free gyro, +1 true heading
extern int32_t SORB_tks_pult_korr_agr;      // unit under correction: 1 gyro unit 1, 0 unit 2
extern int32_t SORB_tks_pult_potreb;        // unit feeding the consumers: 1 gyro unit 1, 0 unit 2
extern int32_t SORB_tks_pult_ist_schir;     // latitude-source switch (its image only)
extern double SORB_tks_schirota_zad;        // set latitude, degrees -90..90
extern int32_t SORB_azs_ga1_vkl;            // gyro unit 1 power switch (slot 35)
extern int32_t SORB_azs_ga2_vkl;            // gyro unit 2 power switch (slot 36)
extern int32_t SORB_azs_tks_korr_bgmk_o;    // magnetic correction unit 1 switch
extern int32_t SORB_azs_tks_korr_bgmk_k;    // magnetic correction unit 2 switch
extern int32_t SORB_azs_tks_arret_o;        // bank stabilisation of gyro unit 1 (main)
extern int32_t SORB_azs_tks_arret_k;        // bank stabilisation of gyro unit 2 (standby)
extern int32_t SORB_azs_tks_obogrev;        // heating switch
extern int32_t SORB_azs_tks_pnp_gmk_left;   // left HSI mode switch: 1 gyro heading, 0 corrected
extern int32_t SORB_azs_tks_pnp_gmk_right;  // right HSI mode switch
extern double SORB_km5_v1_sklon;            // magnetic variation of panel 1, degrees -175..175
extern double SORB_km5_v2_sklon;            // magnetic variation of panel 2
// Not saved: the alignment (1 normally, 120 for 18 ticks after a press), the correction button
// shown pressed (-1, 0, +1) with its ticks left, the ticks the latitude readout stays shown, the
// power switch copies, the USH-3 readout switch, mode indicator (0..2) and its copies of the
// headings (degrees), power and drift (degrees), the KM5 windows and host-variation lines (0/1)
// and the KM5 heading needles (degrees - 90; they stand without power).
extern int8_t TksAlignButton;
extern int16_t TksAlignTicks;
extern int8_t TksCorrButtonPressed;
extern int16_t TksCorrButtonTicks;
extern int16_t TksLatitudeWindowTicks;
extern int32_t TksGa1PowerSwitch;
extern int32_t TksGa2PowerSwitch;
extern int32_t Ush3ReadoutOn;
extern int8_t Ush3ModeIndicator;
extern double Ush3Ga1Heading, Ush3Ga2Heading, Ush3Mk1Heading, Ush3Mk2Heading;
extern int32_t Ush3Power;
extern double Ush3Drift;
extern int32_t Km5Window1, Km5HostLine1, Km5Window2, Km5HostLine2;
extern double Km5Needle1, Km5Needle2;

// ---- published: nothing by name; the cockpit variables write the gyro units' power switches into
// exchanger slots 35 and 36.

// Gauge group, in this order.
void TksPultUpdate();
void TksGaPowerUpdate();
void Ush3Update();

// ---- formulas -----------------------------------------------------------------------------------
// The latitude knob's whole-degree step, stopping at -90 and 90.
double LatitudeStep(double latitude, int direction);
// The variation's step, held to -175..175.
double VariationStep(double variation, double delta);
// The USH-3 mode indicator: 0 magnetic slaving and 2 true-heading slaving while the consumer unit
// is the unit under correction, 1 otherwise.
int8_t Ush3Mode(int mode, int32_t consumer, int32_t underCorrection);

sdk::GaugeHeader* TksPultGauge();
sdk::GaugeHeader* AzsGa1VklGauge();
sdk::GaugeHeader* AzsGa2VklGauge();
sdk::GaugeHeader* AzsKorrBgmk1Gauge();
sdk::GaugeHeader* AzsKorrBgmk2Gauge();
sdk::GaugeHeader* AzsArretGa1Gauge();
sdk::GaugeHeader* AzsArretGa2Gauge();
sdk::GaugeHeader* AzsObogrevGaGauge();
sdk::GaugeHeader* AzsPnpLeftGmkGauge();
sdk::GaugeHeader* AzsPnpRightGmkGauge();
sdk::GaugeHeader* Ush3Gauge();
sdk::GaugeHeader* Km51Gauge();
sdk::GaugeHeader* Km52Gauge();

}  // namespace navcomplex
