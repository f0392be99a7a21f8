// The panel state's one key table: every value the module keeps with a saved flight, by the name
// it is saved under. The save listener, the load listener and the tests read this table.
#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/absu_pitch.h"
#include "flight/absu_roll.h"
#include "flight/altimeters.h"
#include "flight/attitude.h"
#include "flight/autothrottle.h"
#include "flight/autothrottle_panel.h"
#include "flight/breakers.h"
#include "flight/gear_trim.h"
#include "flight/gyros.h"
#include "flight/lights.h"
#include "flight/radio_alt.h"
#include "flight/recorder.h"
#include "flight/stabilizer.h"
#include "navigation/air_data.h"
#include "navigation/ark.h"
#include "navigation/doppler.h"
#include "navigation/heading.h"
#include "navigation/heading_panels.h"
#include "navigation/indicators.h"
#include "navigation/kursmp.h"
#include "navigation/nvu.h"
#include "navigation/nvu_panels.h"
#include "navigation/nvu_route_files.h"
#include "navigation/nvu_route_table.h"
#include "navigation/rsbn.h"
#include "navigation/usvp.h"
#include "panel_state.h"

namespace navcomplex {

namespace {

using frame::KeyRange;
using frame::kSwitch;
// Integer control positions from low to high, for selectors with more than two positions and for
// digit wheels, such as Positions(0, 95) and Positions(1, 16) on the two_ark dials. The low end
// may be negative, as Positions(-1, 1) and Positions(-4, 4) show. A bound may come from another
// unit's constant, as with kNvuKeyingWindowTicks, kRouteFileCount and kRouteLegs, so changing such
// a constant also moves the range the restore accepts. Two-position switches take kSwitch instead.
constexpr KeyRange Positions(int low, int high) { return KeyRange::Positions(low, high); }
// Bounds for continuous quantities, wrapped like the other two helpers so the table rows stay
// short. The bounds need not enclose zero: SORB_absu_glis_vy_sr takes Finite(-5, -2.5) and
// SORB_koh_zad_pos takes Finite(693, 1074). A restored 0 for either of them therefore lies outside
// its range and, by the rule stated above the table, is not taken.
constexpr KeyRange Finite(double low, double high) { return KeyRange::Finite(low, high); }
// A set of separate allowed positions rather than a span. Its one use, Stops({0, 2}) for
// SORB_absu_pult_perekl, leaves 1 out of the set. A restored 1 for that selector is therefore
// outside its range and is not taken, where Positions(0, 2) would have accepted it.
constexpr KeyRange Stops(std::initializer_list<int> stops) { return KeyRange::Stops(stops); }

// Ranges of quantities whose owners give none: what the instrument or the aircraft can reach.
constexpr KeyRange kHeading = Finite(0, 360);             // a heading or track set on a dial
// Twelve keys share this range: SORB_tks_ga_1 and _2 _error, _pos and _kurs, SORB_tks_bgmk_1_pos
// and _2_pos, SORB_pdk_45_kurs_str_pos, SORB_absu_kurs_zap, SORB_absu_kurs_zad and
// SORB_nvu_ugol_karty. Two full turns either way let an angle that has run past 360 keep its value
// on restore: 400 lies inside the range, while 800 does not and is not taken.
constexpr KeyRange kAngle = Finite(-720, 720);            // an angle kept unwrapped, degrees
// Used only by SORB_tks_long_old_1 and _2. The range is twice the usual -180 to 180 of longitude,
// so a value carried past the antimeridian without wrapping, such as 200, is still taken.
constexpr KeyRange kLongitude = Finite(-360, 360);        // degrees
// Shared by the six SORB_cgv1 to cgv3 error keys, two for each of the three vertical gyros. Each
// may sit up to half a turn either side of zero.
constexpr KeyRange kGyroError = Finite(-180, 180);        // indicated minus true, degrees
// Taken by six SORB_absu pitch keys: glis_tang_sr and the m_, h_, v_, uhod_ and pult_tang_zad
// keys. SORB_absu_glis_tang_zad has its own narrower Finite(-5, 10) instead, so a change to kPitch
// does not reach it.
constexpr KeyRange kPitch = Finite(-90, 90);              // a pitch reference, degrees
// Shared by SORB_absu_v_zad, SORB_at_usi_ind_pos and SORB_at_usi_2p_ind_pos, so all three accept
// the same 0 to 1500 km/h. A negative restored value is not taken.
constexpr KeyRange kAirspeed = Finite(0, 1500);           // km/h
// Used by SORB_pdk_sim_ground_vx_old and SORB_nvu_out_skor_avt. Unlike kAirspeed it reaches below
// zero, so a stored value such as -50 is restored rather than dropped.
constexpr KeyRange kGroundSpeed = Finite(-2000, 2000);    // km/h
// Used only by SORB_pdk_sim_elaps_sec_old. 1e10 seconds is more than 300 years, so the range turns
// away negative values and little else.
constexpr KeyRange kSimulationSeconds = Finite(0, 1e10);  // seconds
// Ten keys share it: the eight SORB_nvu_v52_1 and _2 in_dig keys, and SORB_nvu_rasst_tochki with
// its _old copy. The bound of 2e7 m is 20,000 km either way, so a coordinate of 25,000,000 is not
// taken.
constexpr KeyRange kRouteMetres = Finite(-2e7, 2e7);      // route coordinates, metres

// In groups: breakers and switches, vertical gyros, heading system, situation and bearing
// indicators, autopilot, attitude indicators, altimeters, air data and Doppler, VOR/ILS
// receivers, radio altimeters, direction finders, stabilizer, navigation computer, autothrottle,
// short-range navigation, cockpit equipment switches, recorder panel. Each key's range is the
// positions of its control or the values its quantity can take; a restored value outside it is
// not taken. The second receiver's frequency and the autothrottle's engaged flag are saved and
// not taken back.
const SavedKey kPanelStateKeys[] = {
    {"SORB_azs_dek_1", &SORB_azs_dek_1, kSwitch},
    {"SORB_azs_dek_2", &SORB_azs_dek_2, kSwitch},
    {"SORB_azs_dek_3", &SORB_azs_dek_3, kSwitch},
    {"SORB_azs_pkp_l", &SORB_azs_pkp_l, kSwitch},
    {"SORB_azs_pkp_p", &SORB_azs_pkp_p, kSwitch},
    {"SORB_azs_mgv_k", &SORB_azs_mgv_k, kSwitch},
    {"SORB_azs_sau_stu", &AZS_SAU_STU, kSwitch},
    {"SORB_azs_bkk_pit", &SORB_azs_bkk_pit, kSwitch},
    {"SORB_azs_pkp_l_kry", &SORB_azs_pkp_l_kry, kSwitch},
    {"SORB_azs_pkp_p_kry", &SORB_azs_pkp_p_kry, kSwitch},
    {"SORB_azs_mgv_k_kry", &SORB_azs_mgv_k_kry, kSwitch},
    {"SORB_azs_bkk_pit_kry", &SORB_azs_bkk_pit_kry, kSwitch},
    {"SORB_azs_bkk_test_kry", &SORB_azs_bkk_test_kry, kSwitch},
    {"SORB_azs_sau_stu_kry", &SORB_azs_sau_stu_kry, kSwitch},
    {"SORB_azs_tks_arret_o", &SORB_azs_tks_arret_o, kSwitch},
    {"SORB_azs_tks_arret_k", &SORB_azs_tks_arret_k, kSwitch},
    {"SORB_azs_tks_obogrev", &SORB_azs_tks_obogrev, kSwitch},
    {"SORB_azs_ga1_vkl", &SORB_azs_ga1_vkl, kSwitch},
    {"SORB_azs_ga2_vkl", &SORB_azs_ga2_vkl, kSwitch},
    {"SORB_azs_tks_pnp_gmk_left", &SORB_azs_tks_pnp_gmk_left, kSwitch},
    {"SORB_azs_tks_pnp_gmk_right", &SORB_azs_tks_pnp_gmk_right, kSwitch},
    {"SORB_azs_tks_korr_bgmk_o", &SORB_azs_tks_korr_bgmk_o, kSwitch},
    {"SORB_azs_tks_korr_bgmk_k", &SORB_azs_tks_korr_bgmk_k, kSwitch},
    {"SORB_azs_ukv_1", &SORB_azs_ukv_1, kSwitch},
    {"SORB_azs_ukv_2", &SORB_azs_ukv_2, kSwitch},
    {"SORB_azs_ark_vor_1", &SORB_azs_ark_vor_1, kSwitch},
    {"SORB_azs_ark_vor_2", &SORB_azs_ark_vor_2, kSwitch},
    {"SORB_azs_dme_1_2", &SORB_azs_dme_1_2, Positions(0, 2)},
    {"SORB_azs_dme_1_2_2p", &SORB_azs_dme_1_2_2p, Positions(0, 2)},
    {"SORB_azs_koleso_on", &SORB_azs_koleso_on, kSwitch},
    {"SORB_azs_koleso", &AZS_KOLESO, kSwitch},
    {"SORB_azs_koleso_kry", &SORB_azs_koleso_kry, kSwitch},
    {"SORB_azs_koleso_on_kry", &SORB_azs_koleso_on_kry, kSwitch},
    {"SORB_azs_fary_rezim_k", &SORB_azs_fary_rezim_k, Positions(0, 2)},
    {"SORB_azs_fary_k", &SORB_azs_fary_k, kSwitch},
    {"SORB_azs_fary_rezim_f", &SORB_azs_fary_rezim_f, Positions(0, 2)},
    {"SORB_azs_fary_f", &SORB_azs_fary_f, kSwitch},
    {"SORB_azs_fary_pol", &SORB_azs_fary_pol, kSwitch},
    {"SORB_azs_auasp", &SORB_azs_auasp, kSwitch},
    {"SORB_azs_uvid", &SORB_azs_uvid, kSwitch},
    {"SORB_azs_eup", &SORB_azs_eup, kSwitch},
    {"SORB_azs_kurs_mp1", &SORB_azs_kurs_mp1, kSwitch},
    {"SORB_azs_kurs_mp2", &SORB_azs_kurs_mp2, kSwitch},
    {"SORB_azs_ark_1", &SORB_azs_ark_1, kSwitch},
    {"SORB_azs_ark_2", &SORB_azs_ark_2, kSwitch},
    {"SORB_azs_prod_upr", &SORB_azs_prod_upr, kSwitch},
    {"SORB_azs_prod_upr_kry", &SORB_azs_prod_upr_kry, kSwitch},
    {"SORB_azs_sirena", &AZS_SIRENA, kSwitch},
    {"SORB_azs_dinamik", &AZS_DINAMIK, kSwitch},
    {"SORB_azs_vbe_1", &SORB_azs_vbe_1, kSwitch},
    {"SORB_azs_vbe_2", &SORB_azs_vbe_2, kSwitch},
    {"SORB_azs_rsbn", &SORB_azs_rsbn, kSwitch},
    {"SORB_azs_rsbn_opozn", &SORB_azs_rsbn_opozn, kSwitch},
    {"SORB_cgv1_error_tang", &SORB_cgv1_error_tang, kGyroError},
    {"SORB_cgv1_error_kren", &SORB_cgv1_error_kren, kGyroError},
    {"SORB_cgv2_error_tang", &SORB_cgv2_error_tang, kGyroError},
    {"SORB_cgv2_error_kren", &SORB_cgv2_error_kren, kGyroError},
    {"SORB_cgv3_error_tang", &SORB_cgv3_error_tang, kGyroError},
    {"SORB_cgv3_error_kren", &SORB_cgv3_error_kren, kGyroError},
    {"SORB_tks_pult_ist_schir", &SORB_tks_pult_ist_schir, kSwitch},
    {"SORB_tks_pult_potreb", &SORB_tks_pult_potreb, kSwitch},
    {"SORB_tks_pult_korr_agr", &SORB_tks_pult_korr_agr, kSwitch},
    {"SORB_tks_pult_rezim", &SORB_tks_pult_rezim, Positions(-1, 1)},
    {"SORB_tks_schirota_zad", &SORB_tks_schirota_zad, Finite(-90, 90)},
    {"SORB_tks_long_old_1", &SORB_tks_long_old_1, kLongitude},
    {"SORB_tks_long_old_2", &SORB_tks_long_old_2, kLongitude},
    {"SORB_tks_ga_1_error", &SORB_tks_ga_1_error, kAngle},
    {"SORB_tks_ga_1_pos", &SORB_tks_ga_1_pos, kAngle},
    {"SORB_tks_ga_1_kurs", &SORB_tks_ga_1_kurs, kAngle},
    {"SORB_tks_ga_2_error", &SORB_tks_ga_2_error, kAngle},
    {"SORB_tks_ga_2_pos", &SORB_tks_ga_2_pos, kAngle},
    {"SORB_tks_ga_2_kurs", &SORB_tks_ga_2_kurs, kAngle},
    {"SORB_tks_bgmk_1_pos", &SORB_tks_bgmk_1_pos, kAngle},
    {"SORB_tks_bgmk_2_pos", &SORB_tks_bgmk_2_pos, kAngle},
    {"SORB_km5_v1_sklon", &SORB_km5_v1_sklon, Finite(-175, 175)},
    {"SORB_km5_v2_sklon", &SORB_km5_v2_sklon, Finite(-175, 175)},
    {"SORB_pdk_sim_ground_vx_old", &SORB_pdk_sim_ground_vx_old, kGroundSpeed},
    {"SORB_pdk_sim_elaps_sec_old", &SORB_pdk_sim_elaps_sec_old, kSimulationSeconds},
    {"SORB_pdk_prod_usk", &SORB_pdk_prod_usk, Finite(-10, 10)},
    {"SORB_pdk_id3_kren_otn", &SORB_pdk_id3_kren_otn, Finite(-20, 20)},
    {"SORB_pdk_45_kurs_str_pos", &SORB_pdk_45_kurs_str_pos, kAngle},
    {"SORB_key_pnp_zk_sel", &SORB_key_pnp_zk_sel, kSwitch},
    {"SORB_iku_left_key", &SORB_iku_left_key, kSwitch},
    {"SORB_iku_right_key", &SORB_iku_right_key, kSwitch},
    {"SORB_iku_2p_left_key", &SORB_iku_2p_left_key, kSwitch},
    {"SORB_iku_2p_right_key", &SORB_iku_2p_right_key, kSwitch},
    {"SORB_pnp_l_kurs_zad", &SORB_pnp_l_kurs_zad, kHeading},
    {"SORB_pnp_p_kurs_zad", &SORB_pnp_p_kurs_zad, kHeading},
    {"SORB_pnp_l_rezim", &SORB_pnp_l_rezim, Positions(0, 5)},
    {"SORB_pnp_p_perekl", &SORB_pnp_p_perekl, Positions(0, 4)},
    {"SORB_absu_pnp_l_zpu", &SORB_absu_pnp_l_zpu, kHeading},
    {"SORB_absu_pnp_p_zpu", &SORB_absu_pnp_p_zpu, kHeading},
    {"SORB_absu_bust_1_key", &ABSU_BUST_1_KEY, kSwitch},
    {"SORB_absu_bust_2_key", &ABSU_BUST_2_KEY, kSwitch},
    {"SORB_absu_bust_3_key", &ABSU_BUST_3_KEY, kSwitch},
    {"SORB_absu_bust_kry", &ABSU_BUST_KRY, kSwitch},
    {"SORB_absu_dempf_rp", &SORB_absu_dempf_rp, kSwitch},
    {"SORB_absu_zad_stab", &SORB_absu_zad_stab, Positions(0, 2)},
    {"SORB_absu_zad_stab_ruchn", &SORB_absu_zad_stab_ruchn, kSwitch},
    {"SORB_absu_pult_lamp_sbr_pr", &SORB_absu_pult_lamp_sbr_pr, kSwitch},
    {"SORB_absu_pult_lamp_stab", &SORB_absu_pult_lamp_stab, kSwitch},
    {"SORB_absu_pult_key_p_nav", &SORB_absu_pult_key_p_nav, kSwitch},
    {"SORB_absu_pult_key_p_pos", &SORB_absu_pult_key_p_pos, kSwitch},
    {"SORB_absu_pult_key_str", &SORB_absu_pult_key_str, kSwitch},
    {"SORB_absu_pult_key_kren", &SORB_absu_pult_key_kren, kSwitch},
    {"SORB_absu_pult_key_bolt", &SORB_absu_pult_key_bolt, kSwitch},
    {"SORB_absu_pult_key_tang", &SORB_absu_pult_key_tang, kSwitch},
    {"SORB_absu_pult_perekl", &SORB_absu_pult_perekl, Stops({0, 2})},
    {"SORB_absu_pult_kolpak_n", &SORB_absu_pult_kolpak_n, kSwitch},
    {"SORB_absu_podg_nav", &SORB_absu_podg_nav, kSwitch},
    {"SORB_absu_podg_pos", &SORB_absu_podg_pos, kSwitch},
    {"SORB_absu_v_zad", &SORB_absu_v_zad, kAirspeed},
    {"SORB_absu_glis_tang_sr", &SORB_absu_glis_tang_sr, kPitch},
    {"SORB_absu_kurs_zap", &SORB_absu_kurs_zap, kAngle},
    {"SORB_absu_kurs_zad", &SORB_absu_kurs_zad, kAngle},
    {"SORB_absu_vysota_zad", &SORB_absu_vysota_zad, Finite(-1000, 20000)},
    {"SORB_absu_m_zad", &SORB_absu_m_zad, Finite(0, 1)},
    {"SORB_absu_glis_dif_usr", &SORB_absu_glis_dif_usr, Finite(-100, 100)},
    {"SORB_absu_glis_otkl_usr", &SORB_absu_glis_otkl_usr, Finite(-100, 100)},
    {"SORB_absu_glis_vy_sr", &SORB_absu_glis_vy_sr, Finite(-5, -2.5)},
    {"SORB_absu_glis_tang_zad", &SORB_absu_glis_tang_zad, Finite(-5, 10)},
    {"SORB_absu_m_tang_zad", &SORB_absu_m_tang_zad, kPitch},
    {"SORB_absu_h_tang_zad", &SORB_absu_h_tang_zad, kPitch},
    {"SORB_absu_v_tang_zad", &SORB_absu_v_tang_zad, kPitch},
    {"SORB_absu_uhod_tang_zad", &SORB_absu_uhod_tang_zad, kPitch},
    {"SORB_absu_pult_tang_zad", &SORB_absu_pult_tang_zad, kPitch},
    {"SORB_lin_dps_met", &SORB_lin_dps_met, Finite(-134, 90)},
    {"SORB_ra56_pos_f", &SORB_ra56_pos_f, Finite(-16384, 16384)},
    {"SORB_ap_kren_on", &AP_KREN_ON, kSwitch},
    {"SORB_ap_tang_on", &AP_TANG_ON, kSwitch},
    {"SORB_ap_rysk_on", &SORB_ap_rysk_on, kSwitch},
    {"SORB_ap_kren_rezim", &SORB_ap_kren_rezim, Positions(0, 7)},
    {"SORB_ap_tang_rezim", &SORB_ap_tang_rezim, Positions(0, 7)},
    {"SORB_stu_kren_rezim", &SORB_stu_kren_rezim, Positions(0, 8)},
    {"SORB_stu_tang_rezim", &SORB_stu_tang_rezim, Positions(0, 7)},
    {"SORB_pkp_l_tang_dop", &SORB_pkp_l_tang_dop, Finite(-135, 135)},
    {"SORB_pkp_p_tang_dop", &SORB_pkp_p_tang_dop, Finite(-135, 135)},
    {"SORB_koh_zad_pos", &SORB_koh_zad_pos, Finite(693, 1074)},
    {"SORB_uvo_koh_zad_pos", &SORB_uvo_koh_zad_pos, Finite(520, 806)},
    {"SORB_svs_azs_vkl", &SORB_svs_azs_vkl, kSwitch},
    {"SORB_svs_azs_obogr", &SORB_svs_azs_obogr, kSwitch},
    {"SORB_usvp_rezim", &SORB_usvp_rezim, Positions(0, 1)},
    {"SORB_diss_azs_vkl", &SORB_diss_azs_vkl, kSwitch},
    {"SORB_diss_suscha_vkl", &SORB_diss_suscha_vkl, kSwitch},
    {"SORB_diss_azs_rezim", &SORB_diss_azs_rezim, Positions(0, 2)},
    {"SORB_kurs_mp_pult1_key_vor", &SORB_kurs_mp_pult1_key_vor, kSwitch},
    {"SORB_kurs_mp_pult1_key_avto", &SORB_kurs_mp_pult1_key_avto, kSwitch},
    {"SORB_kurs_mp_pult1_key_km", &SORB_kurs_mp_pult1_key_km, kSwitch},
    {"SORB_kurs_mp_pult2_key_vor", &SORB_kurs_mp_pult2_key_vor, kSwitch},
    {"SORB_kurs_mp_pult2_key_avto", &SORB_kurs_mp_pult2_key_avto, kSwitch},
    {"SORB_kurs_mp_pult2_key_km", &SORB_kurs_mp_pult2_key_km, kSwitch},
    {"SORB_kurs_pult_chastota_2", &SORB_kurs_pult_chastota_2, frame::kWord, kNotRestored},
    {"SORB_kurs_mp_selekt_key_rsbn", &SORB_kurs_mp_selekt_key_rsbn, kSwitch},
    {"SORB_kurs_mp_selekt_key_den", &SORB_kurs_mp_selekt_key_den, kSwitch},
    {"SORB_kurs_mp_selekt_key_marsh", &SORB_kurs_mp_selekt_key_marsh, kSwitch},
    {"SORB_rv_5m_num1_azs_rv", &SORB_rv_5m_num1_azs_rv, kSwitch},
    {"SORB_rv_5m_num2_azs_rv", &SORB_rv_5m_num2_azs_rv, kSwitch},
    {"SORB_rv_5m_num1_warn_alt", &SORB_rv_5m_num1_warn_alt, Finite(0, 750)},
    {"SORB_rv_5m_num2_warn_alt", &SORB_rv_5m_num2_warn_alt, Finite(0, 750)},
    {"SORB_rv_5m_num1_alt_0", &SORB_rv_5m_num1_alt_0, Finite(-50, 50)},
    {"SORB_rv_5m_num2_alt_0", &SORB_rv_5m_num2_alt_0, Finite(-50, 50)},
    {"SORB_ark_1_vkl", &SORB_ark_1_vkl, Positions(0, 3)},
    {"SORB_ark_2_vkl", &SORB_ark_2_vkl, Positions(0, 3)},
    {"SORB_t_ark_1_key", &SORB_t_ark_1_key, kSwitch},
    {"SORB_t_ark_2_key", &SORB_t_ark_2_key, kSwitch},
    {"two_ark_1_pult_left_dig_s", &two_ark_1_pult_left_dig_s, Positions(1, 16)},
    {"two_ark_1_pult_left_dig_d", &two_ark_1_pult_left_dig_d, Positions(0, 9)},
    {"two_ark_1_pult_left_dig_0", &two_ark_1_pult_left_dig_0, Positions(0, 95)},
    {"two_ark_1_pult_left_dig_dr", &two_ark_1_pult_left_dig_dr, Positions(0, 9)},
    {"two_ark_1_pult_right_dig_s", &two_ark_1_pult_right_dig_s, Positions(1, 16)},
    {"two_ark_1_pult_right_dig_d", &two_ark_1_pult_right_dig_d, Positions(0, 9)},
    {"two_ark_1_pult_right_dig_0", &two_ark_1_pult_right_dig_0, Positions(0, 95)},
    {"two_ark_1_pult_right_dig_dr", &two_ark_1_pult_right_dig_dr, Positions(0, 9)},
    {"two_ark_2_pult_left_dig_s", &two_ark_2_pult_left_dig_s, Positions(1, 16)},
    {"two_ark_2_pult_left_dig_d", &two_ark_2_pult_left_dig_d, Positions(0, 9)},
    {"two_ark_2_pult_left_dig_0", &two_ark_2_pult_left_dig_0, Positions(0, 95)},
    {"two_ark_2_pult_left_dig_dr", &two_ark_2_pult_left_dig_dr, Positions(0, 9)},
    {"two_ark_2_pult_right_dig_s", &two_ark_2_pult_right_dig_s, Positions(1, 16)},
    {"two_ark_2_pult_right_dig_d", &two_ark_2_pult_right_dig_d, Positions(0, 9)},
    {"two_ark_2_pult_right_dig_0", &two_ark_2_pult_right_dig_0, Positions(0, 95)},
    {"two_ark_2_pult_right_dig_dr", &two_ark_2_pult_right_dig_dr, Positions(0, 9)},
    {"SORB_stab_pos_zad", &SORB_stab_pos_zad, Finite(0, 16384)},
    {"SORB_nvu_rab_kompl", &SORB_nvu_rab_kompl, kSwitch},
    {"SORB_nvu_smena_kompl", &SORB_nvu_smena_kompl, kSwitch},
    {"SORB_nvu_smena_kompl_virtnav", &SORB_nvu_smena_kompl_virtnav, kSwitch},
    {"SORB_nvu_smena_trig", &SORB_nvu_smena_trig, kSwitch},
    {"SORB_nvu_v51_per_lbu", &SORB_nvu_v51_per_lbu, Positions(-1, 5)},
    {"SORB_nvu_v51_key_scisl", &SORB_nvu_v51_key_scisl, kSwitch},
    {"SORB_nvu_v51_key_korr", &SORB_nvu_v51_key_korr, kSwitch},
    {"SORB_nvu_v51_per_left", &SORB_nvu_v51_per_left, Positions(-4, 4)},
    {"SORB_nvu_v51_key_set", &SORB_nvu_v51_key_set, kSwitch},
    {"SORB_nvu_v52_d_on", &SORB_nvu_v52_d_on, kSwitch},
    {"SORB_nvu_ugol_karty", &SORB_nvu_ugol_karty, kAngle},
    {"SORB_nvu_out_skor_avt", &SORB_nvu_out_skor_avt, kGroundSpeed},
    {"SORB_nvu_out_snos_avt", &SORB_nvu_out_snos_avt, Finite(-90, 90)},
    {"SORB_nvu_v52_1_in_dig_z", &SORB_nvu_v52_1_in_dig_z, kRouteMetres},
    {"SORB_nvu_v52_1_in_dig_s", &SORB_nvu_v52_1_in_dig_s, kRouteMetres},
    {"SORB_nvu_v52_1_in_dig_z_p", &SORB_nvu_v52_1_in_dig_z_p, kRouteMetres},
    {"SORB_nvu_v52_1_in_dig_s_p", &SORB_nvu_v52_1_in_dig_s_p, kRouteMetres},
    {"SORB_nvu_v52_2_in_dig_z", &SORB_nvu_v52_2_in_dig_z, kRouteMetres},
    {"SORB_nvu_v52_2_in_dig_s", &SORB_nvu_v52_2_in_dig_s, kRouteMetres},
    {"SORB_nvu_v52_2_in_dig_z_p", &SORB_nvu_v52_2_in_dig_z_p, kRouteMetres},
    {"SORB_nvu_v52_2_in_dig_s_p", &SORB_nvu_v52_2_in_dig_s_p, kRouteMetres},
    {"SORB_nvu_v140_zpu_1", &SORB_nvu_v140_zpu_1, kHeading},
    {"SORB_nvu_v140_zpu_2", &SORB_nvu_v140_zpu_2, kHeading},
    {"SORB_nvu_rasst_tochki", &SORB_nvu_rasst_tochki, kRouteMetres},
    {"SORB_nvu_rasst_tochki_old", &SORB_nvu_rasst_tochki_old, kRouteMetres},
    {"SORB_nvu_smen_trig_1", &SORB_nvu_smen_trig_1, kSwitch},
    {"SORB_nvu_smen_trig_2", &SORB_nvu_smen_trig_2, kSwitch},
    {"SORB_nvu_rez_kompl_vvod", &SORB_nvu_rez_kompl_vvod, kSwitch},
    {"SORB_nvu_rsbn_vvod", &SORB_nvu_rsbn_vvod, kSwitch},
    {"SORB_nvu_rez_kompl_okno", &SORB_nvu_rez_kompl_okno, Positions(0, kNvuKeyingWindowTicks)},
    {"SORB_nvu_smena_zhdet", &SORB_nvu_smena_zhdet, kSwitch},
    {"SORB_nvu_rsbn_zhdet", &SORB_nvu_rsbn_zhdet, kSwitch},
    {"SORB_nvu_predupr_1", &SORB_nvu_predupr_1, kSwitch},
    {"SORB_c_file_num", &SORB_c_file_num, Positions(1, kRouteFileCount)},
    {"SORB_c_num", &SORB_c_num, Positions(0, kRouteLegs)},
    {"SORB_c_virt_avto", &SORB_c_virt_avto, kSwitch},
    {"SORB_c_virt_avto_shir", &SORB_c_virt_avto_shir, kSwitch},
    {"SORB_c_virt_zpu_p", &SORB_c_virt_zpu_p, kSwitch},
    {"SORB_at_on", &AT_ON, kSwitch, kNotRestored},
    {"SORB_at_rezim", &SORB_at_rezim, Positions(0, 4)},
    {"SORB_at_usi_key", &SORB_at_usi_key, kSwitch},
    {"SORB_at_g1", &SORB_at_g1, kSwitch},
    {"SORB_at_g2", &SORB_at_g2, kSwitch},
    {"SORB_at_g3", &SORB_at_g3, kSwitch},
    {"SORB_at_podg_key", &SORB_at_podg_key, kSwitch},
    {"SORB_at_podg_dig", &SORB_at_podg_dig, Positions(0, 9)},
    {"SORB_at_podg_trig", &SORB_at_podg_trig, kSwitch},
    {"SORB_at_kanal_key", &SORB_at_kanal_key, Positions(0, 2)},
    {"SORB_at_kanal_1", &SORB_at_kanal_1, kSwitch},
    {"SORB_at_kanal_2", &SORB_at_kanal_2, kSwitch},
    {"SORB_at_control_dig", &SORB_at_control_dig, Positions(0, 25)},
    {"SORB_at_control_dig_1", &SORB_at_control_dig_1, Positions(0, 101)},
    {"SORB_stu_control_dig", &SORB_stu_control_dig, Positions(0, 22)},
    {"SORB_at_usi_ind_pos", &SORB_at_usi_ind_pos, kAirspeed},
    {"SORB_at_usi_2p_ind_pos", &SORB_at_usi_2p_ind_pos, kAirspeed},
    {"SORB_virt_n_rsbn_kanal", &SORB_virt_n_rsbn_kanal, Positions(0, 99)},
    {"SORB_rsbn_pult_per_1_pos", &SORB_rsbn_pult_per_1_pos, Positions(0, 4)},
    {"SORB_rsbn_pult_per_2_pos", &SORB_rsbn_pult_per_2_pos, Positions(0, 9)},
    {"SORB_fice_spu", &SORB_fice_spu, kSwitch},
    {"SORB_fice_sgs", &SORB_fice_sgs, kSwitch},
    {"SORB_fice_sd75_1", &SORB_fice_sd75_1, kSwitch},
    {"SORB_fice_sd75_2", &SORB_fice_sd75_2, kSwitch},
    {"SORB_fice_mars", &SORB_fice_mars, kSwitch},
    {"SORB_fice_vent_l", &SORB_fice_vent_l, kSwitch},
    {"SORB_fice_vent_p", &SORB_fice_vent_p, kSwitch},
    {"SORB_fice_obogr_1", &SORB_fice_obogr_1, Positions(0, 2)},
    {"SORB_fice_obogr_2", &SORB_fice_obogr_2, Positions(0, 2)},
    {"SORB_fice_obogr_3", &SORB_fice_obogr_3, Positions(0, 2)},
    {"SORB_msrp_key_1", &SORB_msrp_key_1, kSwitch},
    {"SORB_msrp_key_2", &SORB_msrp_key_2, kSwitch},
    {"SORB_msrp_key_3", &SORB_msrp_key_3, kSwitch},
    {"SORB_msrp_pult_n0", &SORB_msrp_pult_n0, Positions(0, 9)},
    {"SORB_msrp_pult_n1", &SORB_msrp_pult_n1, Positions(0, 9)},
    {"SORB_msrp_pult_n2", &SORB_msrp_pult_n2, Positions(0, 9)},
    {"SORB_msrp_pult_n3", &SORB_msrp_pult_n3, Positions(0, 9)},
    {"SORB_msrp_pult_n4", &SORB_msrp_pult_n4, Positions(0, 9)},
    {"SORB_msrp_pult_n5", &SORB_msrp_pult_n5, Positions(0, 9)},
    {"SORB_msrp_pult_n6", &SORB_msrp_pult_n6, Positions(0, 9)},
    {"SORB_msrp_pult_n7", &SORB_msrp_pult_n7, Positions(0, 9)},
    {"SORB_msrp_pult_n8", &SORB_msrp_pult_n8, Positions(0, 9)},
};

// Ties the table to kPanelStateKeyCount from panel_state.h. Adding or removing a row without
// changing that constant stops the build, so the count the header declares stays equal to the
// number of rows here.
static_assert(std::size(kPanelStateKeys) == kPanelStateKeyCount);

}  // namespace

// The array sits in an unnamed namespace, so other files reach it only through this span. The span
// covers every row in table order, and its size is kPanelStateKeyCount by the check above. It
// refers to an array with static storage, so it stays valid for the life of the program.
std::span<const SavedKey> PanelStateKeys() { return kPanelStateKeys; }

}  // namespace navcomplex
