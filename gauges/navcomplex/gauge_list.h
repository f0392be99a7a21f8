// Every gauge of the module, in the order of the linkage record.
#pragma once

#include <array>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// Defined in frame_gauges.cpp as static picture gauges: the first has no mouse table and the
// second an empty one.
sdk::GaugeHeader* PkpSmoothGauge();
sdk::GaugeHeader* AzsAvarLightGauge();
// The declarations follow the order of kGaugeList below, except JoyService2Gauge. Adding a gauge
// means declaring it and also placing its address in the list.
sdk::GaugeHeader* VirtNavGauge();
sdk::GaugeHeader* AzsDissPitGauge();
sdk::GaugeHeader* AzsDissSushaGauge();
sdk::GaugeHeader* AzsDissRezimGauge();
sdk::GaugeHeader* SvsControlGauge();
sdk::GaugeHeader* AzsSvsPitGauge();
sdk::GaugeHeader* AzsSvsObogrGauge();
sdk::GaugeHeader* UsvpGauge();
sdk::GaugeHeader* NvuV52Pult1Gauge();
sdk::GaugeHeader* NvuV52Pult2Gauge();
sdk::GaugeHeader* NvuV52DopPultGauge();
sdk::GaugeHeader* NvuV51PultGauge();
sdk::GaugeHeader* NvuV140PultGauge();
sdk::GaugeHeader* NvuV57PultGauge();
sdk::GaugeHeader* UgolKartyGauge();
sdk::GaugeHeader* Ip3PultGauge();
sdk::GaugeHeader* NvuTablo1Gauge();
sdk::GaugeHeader* NvuTablo1bGauge();
sdk::GaugeHeader* NvuTablo1cGauge();
sdk::GaugeHeader* NvuTablo1dGauge();
sdk::GaugeHeader* NvuTablo1eGauge();
sdk::GaugeHeader* NvuTablo1fGauge();
sdk::GaugeHeader* NvuTablo1gGauge();
sdk::GaugeHeader* NvuTabloSnsGauge();
sdk::GaugeHeader* RsbnPpdaGauge();
sdk::GaugeHeader* RsbnPultGauge();
sdk::GaugeHeader* RsbnPult2Gauge();
sdk::GaugeHeader* AzsRsbnVklGauge();
sdk::GaugeHeader* AzsRsbnVklMGauge();
sdk::GaugeHeader* AzsRsbnOpoznGauge();
sdk::GaugeHeader* AzsRsbnOpoznMGauge();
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
sdk::GaugeHeader* KursMpPult1Gauge();
sdk::GaugeHeader* KursMpPult2Gauge();
sdk::GaugeHeader* Isd1Gauge();
sdk::GaugeHeader* Isd2Gauge();
sdk::GaugeHeader* KursMpSelectGauge();
sdk::GaugeHeader* KursMpZpu1Gauge();
sdk::GaugeHeader* KursMpZpu2Gauge();
sdk::GaugeHeader* DmeGauge();
sdk::GaugeHeader* Dme2pGauge();
sdk::GaugeHeader* AzsDme1Dme2Gauge();
sdk::GaugeHeader* AzsDme1Dme2VGauge();
sdk::GaugeHeader* AzsDme1Dme22pGauge();
sdk::GaugeHeader* AzsDme1Dme22pVGauge();
sdk::GaugeHeader* PnpLeftGauge();
sdk::GaugeHeader* PnpRightGauge();
sdk::GaugeHeader* KeyPnpZkSelGauge();
sdk::GaugeHeader* IkuGauge();
sdk::GaugeHeader* Iku2pGauge();
sdk::GaugeHeader* UshDbGauge();
sdk::GaugeHeader* Ark151PultGauge();
sdk::GaugeHeader* Ark152PultGauge();
sdk::GaugeHeader* Com1FrGauge();
sdk::GaugeHeader* Com2FrGauge();
sdk::GaugeHeader* SpuPultGauge();
sdk::GaugeHeader* AbsuPultGauge();
sdk::GaugeHeader* AzsSauStuGauge();
sdk::GaugeHeader* AtPultGauge();
sdk::GaugeHeader* RudGauge();

sdk::GaugeHeader* PkpLeftGauge();
sdk::GaugeHeader* PkpRightGauge();
sdk::GaugeHeader* AzsPkpLGauge();
sdk::GaugeHeader* AzsPkpPGauge();
sdk::GaugeHeader* AzsMgvKGauge();
sdk::GaugeHeader* AzsBkkPitGauge();
sdk::GaugeHeader* AzsBkkTestGauge();
sdk::GaugeHeader* BkkTestLampGauge();
// vc_icons.cpp calls this factory and forwards VC_ICON_2's pressure and preselect knobs to child
// areas 2 to 5 of its mouse table, so those areas' order is relied on there.
sdk::GaugeHeader* Vbe1Gauge();
sdk::GaugeHeader* Vbe2Gauge();
sdk::GaugeHeader* VbeVcGauge();
sdk::GaugeHeader* AzsVbe1Gauge();
sdk::GaugeHeader* AzsVbe2Gauge();
sdk::GaugeHeader* UvidFGauge();
// vc_icons.cpp likewise forwards VC_ICON_2's first knob pair to child areas 0 and 1 of this gauge.
sdk::GaugeHeader* UvoGauge();
sdk::GaugeHeader* Uvo2pGauge();
sdk::GaugeHeader* UsIGauge();
sdk::GaugeHeader* UsI2pGauge();
sdk::GaugeHeader* Um1Gauge();
sdk::GaugeHeader* AuaspGauge();
sdk::GaugeHeader* EupGauge();
sdk::GaugeHeader* In3Gauge();
sdk::GaugeHeader* UpsGauge();
sdk::GaugeHeader* Rv5m1Gauge();
sdk::GaugeHeader* Rv5m2Gauge();
sdk::GaugeHeader* AzsRv5m1Gauge();
sdk::GaugeHeader* AzsRv5m2Gauge();

// recorder.h keeps the state this panel shows; its cover and lamp-test timers advance in
// MsrpPultUpdate, not here.
sdk::GaugeHeader* MsrpPultGauge();
sdk::GaugeHeader* AbsuPanOtlGauge();
sdk::GaugeHeader* ApServiceGauge();
sdk::GaugeHeader* ApServiceIconGauge();
sdk::GaugeHeader* AbsuAnalogTestGauge();
sdk::GaugeHeader* AbsuDemoGauge();
sdk::GaugeHeader* Tablo1Gauge();
sdk::GaugeHeader* Tablo2Gauge();
sdk::GaugeHeader* Tablo3Gauge();
sdk::GaugeHeader* Tablo203Gauge();
sdk::GaugeHeader* Tablo71Gauge();
sdk::GaugeHeader* Tablo72Gauge();
sdk::GaugeHeader* Tablo73Gauge();
sdk::GaugeHeader* Tablo74Gauge();
sdk::GaugeHeader* Tablo75Gauge();
sdk::GaugeHeader* Tablo271Gauge();
sdk::GaugeHeader* Tablo272Gauge();
sdk::GaugeHeader* Tablo273Gauge();
sdk::GaugeHeader* Tablo274Gauge();
sdk::GaugeHeader* Tablo275Gauge();
sdk::GaugeHeader* Tablonn71Gauge();
sdk::GaugeHeader* Tablonn72Gauge();
sdk::GaugeHeader* Tablonn73Gauge();
sdk::GaugeHeader* Tablonn74Gauge();
sdk::GaugeHeader* Tablonn75Gauge();
sdk::GaugeHeader* Tablonn271Gauge();
sdk::GaugeHeader* Tablonn272Gauge();
sdk::GaugeHeader* Tablonn273Gauge();
sdk::GaugeHeader* Tablonn274Gauge();
sdk::GaugeHeader* Tablonn275Gauge();
sdk::GaugeHeader* Tablo6aGauge();
sdk::GaugeHeader* Tablo6abGauge();
sdk::GaugeHeader* Tablo201Gauge();
sdk::GaugeHeader* KontrolLampGauge();
sdk::GaugeHeader* AzsAuaspGauge();
sdk::GaugeHeader* AzsUvidGauge();
sdk::GaugeHeader* AzsEupGauge();
sdk::GaugeHeader* AzsAgrGauge();
sdk::GaugeHeader* AzsKursMp1Gauge();
sdk::GaugeHeader* AzsKursMp2Gauge();
sdk::GaugeHeader* AzsMikron1Gauge();
sdk::GaugeHeader* AzsMikron2Gauge();
sdk::GaugeHeader* AzsArk1Vor1Gauge();
sdk::GaugeHeader* AzsArk1Vor2Gauge();
sdk::GaugeHeader* AzsUkv1Gauge();
sdk::GaugeHeader* AzsUkv2Gauge();
sdk::GaugeHeader* AzsPitoGauge();
sdk::GaugeHeader* AzsPanelLightGauge();
sdk::GaugeHeader* AzsVentLGauge();
sdk::GaugeHeader* AzsVentPGauge();
sdk::GaugeHeader* AzsSpuGauge();
sdk::GaugeHeader* AzsSgsGauge();
sdk::GaugeHeader* AzsSd751Gauge();
sdk::GaugeHeader* AzsSd752Gauge();
sdk::GaugeHeader* AzsMarsGauge();
sdk::GaugeHeader* AzsObogr1Gauge();
sdk::GaugeHeader* AzsObogr2Gauge();
sdk::GaugeHeader* AzsObogr3Gauge();
sdk::GaugeHeader* AzsSirenaGauge();
sdk::GaugeHeader* AzsDinamikGauge();
sdk::GaugeHeader* AzsDek1Gauge();
sdk::GaugeHeader* AzsDek2Gauge();
sdk::GaugeHeader* AzsDek3Gauge();
sdk::GaugeHeader* AzsK58N1Gauge();
sdk::GaugeHeader* AzsNavK58GpsGauge();
sdk::GaugeHeader* AzsBusteryGauge();
sdk::GaugeHeader* AzsRazvKolGauge();
sdk::GaugeHeader* AzsProdUprGauge();
sdk::GaugeHeader* AzsAuaspKontrolGauge();
sdk::GaugeHeader* AzsLandTaxiKrGauge();
sdk::GaugeHeader* AzsLandTaxiFGauge();
sdk::GaugeHeader* AzsFaryKrGauge();
sdk::GaugeHeader* AzsFaryFGauge();
sdk::GaugeHeader* AzsFaryPolGauge();
sdk::GaugeHeader* AzsAnoGauge();
sdk::GaugeHeader* AzsProbleskGauge();
sdk::GaugeHeader* AzsKolesoGauge();
sdk::GaugeHeader* GearKranGauge();
sdk::GaugeHeader* GearKran2PGauge();
sdk::GaugeHeader* ZStabGauge();
sdk::GaugeHeader* ZStabPGauge();
sdk::GaugeHeader* ZStabRuchnGauge();
sdk::GaugeHeader* AzsDempfRyskGauge();
sdk::GaugeHeader* TabloTrimGauge();
sdk::GaugeHeader* TabloTrimBGauge();
sdk::GaugeHeader* TabloStabGauge();
// Defined in vc_icons.cpp; each builds its gauge once as a function-local static, so repeated
// calls return the same header.
sdk::GaugeHeader* FortOpenGauge();
// A click that changes SORB_absu_zad_stab here counts as a selector change in StabilizerUpdate,
// which blocks downward stabilizer runs until the flap handle moves.
sdk::GaugeHeader* CgGauge();
// While SORB_absu_zad_stab_ruchn is 1, StabilizerUpdate latches the manual flag, and the automatic
// run stays stopped until the flap handle moves.
sdk::GaugeHeader* StabManualIconGauge();
// Its callback writes CUSTOM_BANK and CUSTOM_PITCH on service 6, so those variables change only
// while this gauge is serviced.
sdk::GaugeHeader* VcIcon1Gauge();
// Its course areas act only while PnpLeftPowered is 1 and SORB_key_pnp_zk_sel is 0, and its track
// areas only while AbsuPowered is 1.
sdk::GaugeHeader* VcIcon2Gauge();
sdk::GaugeHeader* VcIcon3Gauge();

using GaugeHeaderFn = sdk::GaugeHeader* (*)();
// Declared apart from the rest, but its place in the list is between Ark152PultGauge and
// Com1FrGauge, and that is what fixes its linkage position.
sdk::GaugeHeader* JoyService2Gauge();

// std::array deduces its element type from the entries, all of type GaugeHeader* (*)(), and its
// size from their count, so an entry of any other type fails to compile. Being inline constexpr,
// one array is shared by every file that includes this header. It holds factory addresses, so
// taking them builds no gauge; each gauge is made only when its factory is called.
inline constexpr std::array kGaugeList = {
    &PkpSmoothGauge,
    &AzsAvarLightGauge,
    // Route files and data-entry panel.
    &VirtNavGauge,
    // Doppler and air-data sensors, and the speed indicator.
    &AzsDissPitGauge,
    &AzsDissSushaGauge,
    &AzsDissRezimGauge,
    &SvsControlGauge,
    &AzsSvsPitGauge,
    &AzsSvsObogrGauge,
    &UsvpGauge,
    // Navigation-computer coordinate counters.
    &NvuV52Pult1Gauge,
    &NvuV52Pult2Gauge,
    &NvuV52DopPultGauge,
    // Navigation-computer control panels, plotter and annunciators.
    &NvuV51PultGauge,
    &NvuV140PultGauge,
    &NvuV57PultGauge,
    &UgolKartyGauge,
    &Ip3PultGauge,
    &NvuTablo1Gauge,
    &NvuTablo1bGauge,
    &NvuTablo1cGauge,
    &NvuTablo1dGauge,
    &NvuTablo1eGauge,
    &NvuTablo1fGauge,
    &NvuTablo1gGauge,
    &NvuTabloSnsGauge,
    // Short-range radio navigation.
    &RsbnPpdaGauge,
    &RsbnPultGauge,
    &RsbnPult2Gauge,
    &AzsRsbnVklGauge,
    &AzsRsbnVklMGauge,
    &AzsRsbnOpoznGauge,
    &AzsRsbnOpoznMGauge,
    // Heading-system panels.
    &TksPultGauge,
    &AzsGa1VklGauge,
    &AzsGa2VklGauge,
    &AzsKorrBgmk1Gauge,
    &AzsKorrBgmk2Gauge,
    &AzsArretGa1Gauge,
    &AzsArretGa2Gauge,
    &AzsObogrevGaGauge,
    &AzsPnpLeftGmkGauge,
    &AzsPnpRightGmkGauge,
    &Ush3Gauge,
    &Km51Gauge,
    &Km52Gauge,
    // VOR/ILS receivers and DME.
    &KursMpPult1Gauge,
    &KursMpPult2Gauge,
    &Isd1Gauge,
    &Isd2Gauge,
    &KursMpSelectGauge,
    &KursMpZpu1Gauge,
    &KursMpZpu2Gauge,
    &DmeGauge,
    &Dme2pGauge,
    &AzsDme1Dme2Gauge,
    &AzsDme1Dme2VGauge,
    &AzsDme1Dme22pGauge,
    &AzsDme1Dme22pVGauge,
    // Situation and bearing indicators.
    &PnpLeftGauge,
    &PnpRightGauge,
    &KeyPnpZkSelGauge,
    &IkuGauge,
    &Iku2pGauge,
    &UshDbGauge,
    // Automatic direction finders.
    &Ark151PultGauge,
    &Ark152PultGauge,
    // Joystick assignment panel.
    &JoyService2Gauge,
    // Communication radios and intercom.
    &Com1FrGauge,
    &Com2FrGauge,
    &SpuPultGauge,
    // Autopilot control panel and power switch.
    &AbsuPultGauge,
    &AzsSauStuGauge,
    // Autothrottle panel and throttle quadrant.
    &AtPultGauge,
    &RudGauge,
    // Attitude director indicators, their power switches and the monitor's test.
    &PkpLeftGauge,
    &PkpRightGauge,
    &AzsPkpLGauge,
    &AzsPkpPGauge,
    &AzsMgvKGauge,
    &AzsBkkPitGauge,
    &AzsBkkTestGauge,
    &BkkTestLampGauge,
    // Barometric altimeters.
    &Vbe1Gauge,
    &Vbe2Gauge,
    &VbeVcGauge,
    &AzsVbe1Gauge,
    &AzsVbe2Gauge,
    &UvidFGauge,
    &UvoGauge,
    &Uvo2pGauge,
    // Airspeed, Mach, angle-of-attack and turn instruments.
    &UsIGauge,
    &UsI2pGauge,
    &Um1Gauge,
    &AuaspGauge,
    &EupGauge,
    &In3Gauge,
    &UpsGauge,
    // Radio altimeters.
    &Rv5m1Gauge,
    &Rv5m2Gauge,
    &AzsRv5m1Gauge,
    &AzsRv5m2Gauge,
    // Flight-data recorder panel and the autopilot's tuning panels.
    &MsrpPultGauge,
    &AbsuPanOtlGauge,
    &ApServiceGauge,
    &ApServiceIconGauge,
    &AbsuAnalogTestGauge,
    &AbsuDemoGauge,
    // Annunciator boards and the lamp test.
    &Tablo1Gauge,
    &Tablo2Gauge,
    &Tablo3Gauge,
    &Tablo203Gauge,
    &Tablo71Gauge,
    &Tablo72Gauge,
    &Tablo73Gauge,
    &Tablo74Gauge,
    &Tablo75Gauge,
    &Tablo271Gauge,
    &Tablo272Gauge,
    &Tablo273Gauge,
    &Tablo274Gauge,
    &Tablo275Gauge,
    &Tablonn71Gauge,
    &Tablonn72Gauge,
    &Tablonn73Gauge,
    &Tablonn74Gauge,
    &Tablonn75Gauge,
    &Tablonn271Gauge,
    &Tablonn272Gauge,
    &Tablonn273Gauge,
    &Tablonn274Gauge,
    &Tablonn275Gauge,
    &Tablo6aGauge,
    &Tablo6abGauge,
    &Tablo201Gauge,
    &KontrolLampGauge,
    // Breakers and switches.
    &AzsAuaspGauge,
    &AzsUvidGauge,
    &AzsEupGauge,
    &AzsAgrGauge,
    &AzsKursMp1Gauge,
    &AzsKursMp2Gauge,
    &AzsMikron1Gauge,
    &AzsMikron2Gauge,
    &AzsArk1Vor1Gauge,
    &AzsArk1Vor2Gauge,
    &AzsUkv1Gauge,
    &AzsUkv2Gauge,
    &AzsPitoGauge,
    &AzsPanelLightGauge,
    &AzsVentLGauge,
    &AzsVentPGauge,
    &AzsSpuGauge,
    &AzsSgsGauge,
    &AzsSd751Gauge,
    &AzsSd752Gauge,
    &AzsMarsGauge,
    &AzsObogr1Gauge,
    &AzsObogr2Gauge,
    &AzsObogr3Gauge,
    &AzsSirenaGauge,
    &AzsDinamikGauge,
    &AzsDek1Gauge,
    &AzsDek2Gauge,
    &AzsDek3Gauge,
    &AzsK58N1Gauge,
    &AzsNavK58GpsGauge,
    &AzsBusteryGauge,
    &AzsRazvKolGauge,
    &AzsProdUprGauge,
    &AzsAuaspKontrolGauge,
    // Exterior lights and the nose-wheel range selector.
    &AzsLandTaxiKrGauge,
    &AzsLandTaxiFGauge,
    &AzsFaryKrGauge,
    &AzsFaryFGauge,
    &AzsFaryPolGauge,
    &AzsAnoGauge,
    &AzsProbleskGauge,
    &AzsKolesoGauge,
    // Gear lever, stabilizer and trim.
    &GearKranGauge,
    &GearKran2PGauge,
    &ZStabGauge,
    &ZStabPGauge,
    &ZStabRuchnGauge,
    &AzsDempfRyskGauge,
    &TabloTrimGauge,
    &TabloTrimBGauge,
    &TabloStabGauge,
    // Virtual-cockpit shortcut icons.
    &FortOpenGauge,
    &CgGauge,
    &StabManualIconGauge,
    &VcIcon1Gauge,
    &VcIcon2Gauge,
    &VcIcon3Gauge,
};

}  // namespace navcomplex
