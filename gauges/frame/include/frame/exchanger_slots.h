// The slot table of the data exchanger: the one place every module takes slot numbers from.
// Each slot has one writing module; flags are 0.0 or 1.0, integers and bit sets are stored as
// their integer value. Slots 67, 68, 75 to 84 and 92 to 100 are spare and never written.
#pragma once

namespace frame::xchg {

// Written by the engineering systems.
inline constexpr int XchgBattery1On = 0;
inline constexpr int XchgBattery2On = 1;
inline constexpr int XchgBattery3On = 2;
inline constexpr int XchgBattery4On = 3;
inline constexpr int XchgDoorsClosed = 4;       // both passenger and both cargo doors closed
inline constexpr int XchgFeedPumpsRunning = 5;  // any consumable-tank pump delivers
inline constexpr int XchgFuelAutomatPowered = 6;
inline constexpr int XchgFuelAutomatActive = 7;
inline constexpr int XchgHydraulicsPressurised = 8;
inline constexpr int XchgGeneratorsConnected = 9;  // all three engine generators online
// Written by the auxiliary module: its cabin pressure setter, mm Hg.
inline constexpr int XchgArdSetting = 10;
// Written by the engineering systems.
inline constexpr int XchgAgr72Power = 11;   // standby attitude indicator switch
inline constexpr int XchgApuRpm = 12;       // percent
inline constexpr int XchgDcPowerCopy = 13;  // the same value as XchgDcPower
inline constexpr int XchgApuMasterSwitch = 14;
inline constexpr int XchgApuStartSelector = 15;
// The APU start button while it is held (1), not a latch: the panel and the joystick
// release it.
inline constexpr int XchgApuStartCommand = 16;
inline constexpr int XchgApuGenConnected = 17;
inline constexpr int XchgGroundPowerSwitch = 18;
inline constexpr int XchgEngStartMasterSwitch = 19;
inline constexpr int XchgEngStartModeSwitch = 20;
inline constexpr int XchgEngStartSelector = 21;  // 0 no engine, 1 to 3 the engine
inline constexpr int XchgEngStartRunning = 22;
inline constexpr int XchgGearTapPosition = 23;     // 256 up, 257 down, 258 neutral
inline constexpr int XchgCockpitTemperature = 24;  // deg C
inline constexpr int XchgCabin1Temperature = 25;   // deg C
inline constexpr int XchgCabin2Temperature = 26;   // deg C
// Written by the navigation complex.
inline constexpr int XchgMarsRecorderPower = 27;
inline constexpr int XchgMsrpRecording = 28;
inline constexpr int XchgRadioAltimeter1Power = 29;
inline constexpr int XchgRadioAltimeter2Power = 30;
inline constexpr int XchgTrimNeutralLamp1 = 31;
inline constexpr int XchgTrimNeutralLamp2 = 32;
inline constexpr int XchgTrimNeutralLamp3 = 33;
inline constexpr int XchgStabilizerMode = 34;  // 0..2
inline constexpr int XchgCourseSystem1Power = 35;
inline constexpr int XchgCourseSystem2Power = 36;
inline constexpr int XchgNavReceiver1Power = 37;
inline constexpr int XchgAdf1Power = 38;  // 0 off, 1 compass, 2 antenna, 3 loop
inline constexpr int XchgAdf2Power = 39;
inline constexpr int XchgBoosterGuardClosed = 40;
inline constexpr int XchgLeftAdiValid = 41;
inline constexpr int XchgHeadingGyro1 = 42;  // degrees
inline constexpr int XchgHeadingGyro2 = 43;
inline constexpr int XchgHeadingMag1 = 44;
inline constexpr int XchgHeadingMag2 = 45;
inline constexpr int XchgAbsuPanelLamp = 46;
inline constexpr int XchgWindowHeat1 = 47;  // 0..2
inline constexpr int XchgWindowHeat2 = 48;
inline constexpr int XchgWindowHeat3 = 49;
inline constexpr int XchgUvoPointerAngle = 50;  // degrees, one revolution per 1000 m
// Written by the engineering systems.
inline constexpr int XchgCockpitWindowClosed = 51;
// Written by the navigation complex.
inline constexpr int XchgNosewheelSelector = 52;
inline constexpr int XchgApproachModeSwitch = 53;
inline constexpr int XchgFlightDirectorSwitch = 54;
inline constexpr int XchgNvuTabloLamp = 55;
inline constexpr int XchgLandingLightsOn = 56;
inline constexpr int XchgLandingLightsPosition = 57;  // 0..2, -1.0 when the selectors differ
// Written by the engineering systems.
inline constexpr int XchgAttendantCall = 58;
// Written by the navigation complex.
inline constexpr int XchgTurnIndicatorPower = 59;
inline constexpr int XchgTurnIndicatorValue = 60;    // -120..-60
inline constexpr int XchgDecisionHeightPlus10 = 61;  // m
inline constexpr int XchgDecisionHeightPlus30 = 62;  // m
inline constexpr int XchgTrimLamp = 63;
inline constexpr int XchgSirenSwitch = 64;
inline constexpr int XchgSpeakerSwitch = 65;
// Written by the engineering systems.
inline constexpr int XchgEngStartReady = 66;
// Written by the navigation complex.
inline constexpr int XchgAbsuLampCondition = 69;  // take-off configuration warning
// Written by the engineering systems: 1 while the thrust reversers of engines 1 and 3 are both
// deployed.
inline constexpr int XchgReversers1And3Deployed = 70;
// Written by the crew voice.
inline constexpr int XchgInfoCounter1 = 71;
inline constexpr int XchgInfoCounter2 = 72;
inline constexpr int XchgInfoCounter3 = 73;
inline constexpr int XchgFlapsHandleIndex = 74;
inline constexpr int XchgFlapsReplyCode = 85;  // 0..6
// Written by the engineering systems.
inline constexpr int XchgTrUnitsOn = 86;
// Written by the navigation complex.
inline constexpr int XchgHeadingsAgree = 87;
inline constexpr int XchgAbsuLatch = 88;
inline constexpr int XchgToken318Band = 89;  // 0..3
// Written by the engineering systems.
inline constexpr int XchgArdAt650 = 90;
inline constexpr int XchgGearSummary = 91;  // 0..2
// Written by the navigation complex: bit 0..2 the three cabin sign switches.
inline constexpr int XchgCabinSigns = 101;
// Written by the auxiliary module: bit 0 door heating breaker, bit 1 gear ventilation breaker.
inline constexpr int XchgAuxBreakerBits = 102;
// Written by the engineering systems.
inline constexpr int XchgLightingMode = 103;      // gauge lighting + 2 x panel lighting
inline constexpr int XchgFireSirenInhibit = 104;  // always 0.0
inline constexpr int XchgEngine1FuelValve = 105;
inline constexpr int XchgEngine2FuelValve = 106;
inline constexpr int XchgEngine3FuelValve = 107;
inline constexpr int XchgAgr72PowerCopy = 108;  // the same value as XchgAgr72Power
inline constexpr int XchgDcPower = 109;         // main DC power of the engineering systems
inline constexpr int XchgBus8Powered = 110;     // 36 V AC buses
inline constexpr int XchgBus7Powered = 111;
inline constexpr int XchgBus6Powered = 112;
inline constexpr int XchgBus5Powered = 113;
inline constexpr int XchgBus2Powered = 114;  // generator-fed AC buses
inline constexpr int XchgBus0Powered = 115;

inline constexpr int kSlotCount = 116;

}  // namespace frame::xchg
