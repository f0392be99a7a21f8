#include "recorder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "flight/absu_modes.h"
#include "flight/absu_pitch.h"
#include "flight/air_instruments.h"
#include "flight/altimeters.h"
#include "flight/autothrottle_panel.h"
#include "flight/gyros.h"
#include "flight/radio_alt.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "frame/state_key.h"
#include "navigation/heading.h"
#include "navigation/kursmp.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "published_vars.h"
#include "sdk/panels.h"
#include "tick_tokens.h"

namespace navcomplex {

int32_t SORB_msrp_key_1 = 0;
VK_PROBE(SORB_msrp_key_1);
int32_t SORB_msrp_key_2 = 0;
VK_PROBE(SORB_msrp_key_2);
int32_t SORB_msrp_key_3 = 0;
VK_PROBE(SORB_msrp_key_3);
int8_t SORB_msrp_pult_n0 = 0;
VK_PROBE(SORB_msrp_pult_n0);
int8_t SORB_msrp_pult_n1 = 8;
VK_PROBE(SORB_msrp_pult_n1);
int8_t SORB_msrp_pult_n2 = 1;
VK_PROBE(SORB_msrp_pult_n2);
int8_t SORB_msrp_pult_n3 = 0;
VK_PROBE(SORB_msrp_pult_n3);
int8_t SORB_msrp_pult_n4 = 4;
VK_PROBE(SORB_msrp_pult_n4);
int8_t SORB_msrp_pult_n5 = 2;
VK_PROBE(SORB_msrp_pult_n5);
int8_t SORB_msrp_pult_n6 = 0;
VK_PROBE(SORB_msrp_pult_n6);
int8_t SORB_msrp_pult_n7 = 0;
VK_PROBE(SORB_msrp_pult_n7);
int8_t SORB_msrp_pult_n8 = 4;
VK_PROBE(SORB_msrp_pult_n8);

int32_t MsrpCoverOpen = 0;
VK_PROBE(MsrpCoverOpen);
int32_t MsrpCoverTimer = 0;
VK_PROBE(MsrpCoverTimer);
int32_t MsrpTestTimer = 0;
VK_PROBE(MsrpTestTimer);

double MsrpSpeedMin = 100.0;
VK_PROBE(MsrpSpeedMin);
int32_t MsrpOneFile = 1;
VK_PROBE(MsrpOneFile);

int32_t MsrpFileOpen = 0;
VK_PROBE(MsrpFileOpen);
char MsrpFileName[kPathSize] = {};
int32_t MsrpPower = 0;
VK_PROBE(MsrpPower);
int32_t MsrpActive = 0;
VK_PROBE(MsrpActive);
int32_t MsrpPeriod = 54;
VK_PROBE(MsrpPeriod);
int32_t MsrpLowAltitude = 0;
VK_PROBE(MsrpLowAltitude);
int32_t MsrpSampleCounter = 0;
VK_PROBE(MsrpSampleCounter);
int32_t MsrpRowDue = 0;
VK_PROBE(MsrpRowDue);
double MsrpElapsed = 0.0;
VK_PROBE(MsrpElapsed);
double MsrpLastSampleTime = 0.0;
VK_PROBE(MsrpLastSampleTime);
int32_t MsrpRowCount = 0;
VK_PROBE(MsrpRowCount);
double MsrpTickPrevious = 0.0;
VK_PROBE(MsrpTickPrevious);
double MsrpSimTimePrevious = 0.0;
VK_PROBE(MsrpSimTimePrevious);
int32_t MsrpBlink15 = 0;
VK_PROBE(MsrpBlink15);
int32_t MsrpBlink16 = 0;
VK_PROBE(MsrpBlink16);
int32_t MsrpLampA = 0;
VK_PROBE(MsrpLampA);
int32_t MsrpLampB = 0;
VK_PROBE(MsrpLampB);
int32_t MsrpPowerLamp = 0;
VK_PROBE(MsrpPowerLamp);
int32_t MsrpHour = 0;
VK_PROBE(MsrpHour);
int32_t MsrpMinute = 0;
VK_PROBE(MsrpMinute);
int32_t MsrpSecond = 0;
VK_PROBE(MsrpSecond);
int64_t MsrpFileEnd = 0;
VK_PROBE(MsrpFileEnd);
int64_t MsrpWritePos = 0;
VK_PROBE(MsrpWritePos);

namespace {

constexpr char kConfigFile[] = "\\gauges\\Vk730m_cfg\\vk730_gau.cfg";
constexpr char kLogFolder[] = "\\gauges\\vk730m_cfg\\MSRP\\";
constexpr char kOneFileName[] = "msrp";
constexpr char kLogExtension[] = ".txt";
constexpr int32_t kRowsBeforeWrap = 10000;
constexpr int32_t kCoverCloseTicks = 90;  // five seconds after the last click on the cover
constexpr int32_t kLampTestTicks = 18;    // one second
constexpr double kKnotsToKmh = 1.852;
constexpr double kPi = 3.1415926;  // as the recorder's conversions write it

std::FILE* LogFile = nullptr;

sdk::MODULE_VAR TickVar = {1, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SimSecondsVar = {604, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR HourVar = {3, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR MinuteVar = {4, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SecondVar = {5, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR IasVar = {61, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR LatitudeVar = {71, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR LongitudeVar = {72, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR N1Var = {626, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR N2Var = {627, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR FuelFlowVar = {638, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR StabilizerVar = {783, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR ElevatorVar = {784, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR RudderVar = {786, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR CogVar = {795, nullptr, 0, 0.0, 0.0};

// A token read through the lookup service `lookup`, taken once for the update's tokens; without
// the service the record keeps the value it had.
double Read(frame::host::TokenLookup lookup, sdk::MODULE_VAR& var) {
  lookup(&var);
  return var.var_value;
}

// A clock token truncated to an integer; a value that does not fit keeps the last one.
void ReadClock(frame::host::TokenLookup lookup, sdk::MODULE_VAR& var, int32_t& out) {
  int32_t value = 0;
  if (frame::CheckedTrunc(Read(lookup, var), value)) out = value;
}

void Wheels(int8_t (&wheels)[9]) {
  const int8_t values[9] = {SORB_msrp_pult_n0, SORB_msrp_pult_n1, SORB_msrp_pult_n2,
                            SORB_msrp_pult_n3, SORB_msrp_pult_n4, SORB_msrp_pult_n5,
                            SORB_msrp_pult_n6, SORB_msrp_pult_n7, SORB_msrp_pult_n8};
  std::copy(std::begin(values), std::end(values), wheels);
}

// Decimal digits of m x 2^e exactly: the digit string and how many of them stand before the
// point (0 or less: that many zeros follow the point first).
struct Decimal {
  std::vector<int> digits;  // most significant first, no leading zeros
  int point = 0;
};

Decimal ExactDecimal(uint64_t mantissa, int exponent) {
  // Little-endian base-10 digits of mantissa x 2^exponent (exponent >= 0) or
  // mantissa x 5^-exponent (exponent < 0, the point then -exponent digits from the right).
  std::vector<int> little;
  for (uint64_t m = mantissa; m != 0; m /= 10) little.push_back(static_cast<int>(m % 10));
  const int factor = exponent >= 0 ? 2 : 5;
  for (int i = 0; i < std::abs(exponent); ++i) {
    int carry = 0;
    for (int& d : little) {
      const int v = d * factor + carry;
      d = v % 10;
      carry = v / 10;
    }
    while (carry != 0) {
      little.push_back(carry % 10);
      carry /= 10;
    }
  }
  Decimal out;
  out.digits.assign(little.rbegin(), little.rend());
  out.point = static_cast<int>(out.digits.size()) - (exponent < 0 ? -exponent : 0);
  return out;
}

// Rounds to `significant` digits, half to even on an exact tie.
void RoundTo(Decimal& d, std::size_t significant) {
  if (d.digits.size() <= significant) return;
  const int next = d.digits[significant];
  bool up = next > 5;
  if (next == 5) {
    const bool rest = std::any_of(d.digits.begin() + static_cast<std::ptrdiff_t>(significant) + 1,
                                  d.digits.end(), [](int v) { return v != 0; });
    up = rest || (d.digits[significant - 1] % 2 == 1);
  }
  d.digits.resize(significant);
  if (!up) return;
  std::size_t i = significant;
  while (i > 0) {
    --i;
    if (++d.digits[i] < 10) return;
    d.digits[i] = 0;
  }
  d.digits.insert(d.digits.begin(), 1);
  d.digits.pop_back();
  ++d.point;
}

// Writes the text of one row field into the row, followed by its tab.
template <typename... Args>
void Field(std::string& row, const char* format, Args... args) {
  char text[64];
  std::snprintf(text, sizeof text, format, args...);
  row += text;
  row += '\t';
}

// A number's field: its fixed-point text when that fits the field's 63 characters, else the same
// number in exponential form with the format's digits after the point (a value of 1e300 from the
// host is written 1.00e+300, never the first 63 characters of its 300 digits).
void Field(std::string& row, const char* format, double value) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, format, value);
  if (length >= static_cast<int>(sizeof text)) {
    const char* point = std::strchr(format, '.');
    const int digits = point != nullptr ? std::atoi(point + 1) : 6;
    std::snprintf(text, sizeof text, "%.*e", digits, value);
  }
  row += text;
  row += '\t';
}

// Writes bytes at a position of the open log; errors are ignored, the log is best effort.
void WriteAt(int64_t position, const std::string& bytes) {
  if (std::fseek(LogFile, static_cast<long>(position), SEEK_SET) != 0) return;
  std::fwrite(bytes.data(), 1, bytes.size(), LogFile);
}

// Writes text at the write position. When the old content goes on past its end and the text
// ends inside an old line, the rest of that line becomes spaces up to its line end, so the file
// holds whole lines only.
void WriteLines(const std::string& text) {
  const int64_t start = MsrpWritePos;
  const int64_t end = start + static_cast<int64_t>(text.size());
  bool tears = false;
  if (end < MsrpFileEnd && std::fseek(LogFile, static_cast<long>(end - 1), SEEK_SET) == 0) {
    tears = std::fgetc(LogFile) != '\n';
  }
  WriteAt(start, text);
  if (tears && std::fseek(LogFile, static_cast<long>(end), SEEK_SET) == 0) {
    // Find the end of the older line: the position of its line feed.
    int64_t lineFeed = end;
    int previous = 0;
    int c = 0;
    while ((c = std::fgetc(LogFile)) != EOF && c != '\n') {
      previous = c;
      ++lineFeed;
    }
    // The carriage return before the line feed stays.
    const int64_t fillEnd =
        (c == '\n' && previous == '\r' && lineFeed > end) ? lineFeed - 1 : lineFeed;
    if (fillEnd > end) WriteAt(end, std::string(static_cast<std::size_t>(fillEnd - end), ' '));
  }
  MsrpWritePos = end;
  MsrpFileEnd = std::max(MsrpFileEnd, end);
}

void WriteHeaders() {
  int8_t wheels[9];
  Wheels(wheels);
  MsrpWritePos = 0;
  WriteLines(MsrpHeaderText(wheels));
}

// The log's path, or empty when none may be opened: no free name, or a path the 260-character
// buffer would cut (a cut path names another file).
std::string LogPath() {
  const std::string folder = std::string(FsRootDir) + kLogFolder;
  if (MsrpOneFile == 1) {
    const std::string path = folder + kOneFileName + kLogExtension;
    return path.size() < kPathSize ? path : std::string();
  }
  int8_t wheels[9];
  Wheels(wheels);
  const std::string base = folder + MsrpBaseName(wheels);
  // The longest name tried is base + "_99.txt".
  if (base.size() + std::strlen("_99") + std::strlen(kLogExtension) >= kPathSize) return {};
  char buffer[kPathSize] = {};
  std::memcpy(buffer, base.data(), base.size());
  if (!MakeFreeFileName(buffer, kLogExtension)) return {};
  return buffer;
}

void OpenLog() {
  const std::string path = LogPath();
  if (path.empty()) return;
  std::memset(MsrpFileName, 0, sizeof MsrpFileName);
  std::memcpy(MsrpFileName, path.data(), path.size());
  // Binary, so the line ends written as CR LF are the same bytes on every system; "w+" empties
  // the file and lets the wrap read the older lines it overwrites.
  LogFile = platform::OpenFile(path, "w+b");
  if (LogFile == nullptr) return;
  MsrpFileOpen = 1;
  MsrpFileEnd = 0;
  WriteHeaders();
  std::fflush(LogFile);
}

void CloseLog() {
  if (LogFile != nullptr) std::fclose(LogFile);
  LogFile = nullptr;
  MsrpFileOpen = 0;
}

MsrpRow GatherRow(double iasKmh) {
  MsrpRow r;
  r.elapsed = MsrpElapsed;
  r.hour = MsrpHour;
  r.minute = MsrpMinute;
  r.second = MsrpSecond;
  r.heading = TksMk2Heading;
  r.bank = AbsuAvgBank;
  r.pitch = AbsuAvgPitch;
  r.altBar = UvoAltitude;
  r.altRadio = AbsuRadioAltitude;
  r.iasKmh = iasKmh;
  r.vs = AbsuVsMs;
  r.alpha = AuaspAlpha;
  r.ny = AuaspLoadFactor;
  r.column = KOLONKA_POS;
  r.elevator = AbsuElevatorToken * -0.00177;
  r.trim = SORB_lin_dps_met;
  r.stabilizer = StabilizerVar.var_value * -1.0 / kPi * 1.8 * UpsPercent;
  r.elevatorPos = ElevatorVar.var_value * -1.0 / kPi * 180.0;
  r.rudderPos = RudderVar.var_value * -1.0 / kPi * 180.0;
  r.flaps = AbsuFlaps;
  r.cog = CogVar.var_value * 100.0;
  r.n1 = N1Var.var_value;
  r.n2 = N2Var.var_value;
  r.fuelFlow = FuelFlowVar.var_value * 0.000453592;
  r.latitude = LatitudeVar.var_value / 40007000.0 * 360.0;
  r.longitude = LongitudeVar.var_value / 281474976710656.0 * 360.0;
  r.onGround = OnGround;
  r.apRoll = SORB_ap_kren_rezim;
  r.apPitch = SORB_ap_tang_rezim;
  r.at = SORB_at_rezim;
  r.gear = AbsuGearHandleZero == 0 ? 1 : 0;
  r.spoilers = SpoilerLever > 100 ? 1 : 0;
  r.markers = (MarkerOuter == 1 || MarkerMiddle == 1 || MarkerInner == 1) ? 1 : 0;
  return r;
}

}  // namespace

std::string ElapsedText(double seconds) {
  constexpr std::size_t kSignificant = 22;
  constexpr std::size_t kWidth = 11;
  if (!std::isfinite(seconds)) return seconds != seconds ? "nan" : (seconds < 0 ? "-inf" : "inf");
  std::string text;
  if (std::signbit(seconds)) text += '-';
  const uint64_t bits = std::bit_cast<uint64_t>(std::fabs(seconds));
  const int biased = static_cast<int>(bits >> 52);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int exponent = 0;
  if (biased == 0) {
    exponent = -1074;  // subnormal
  } else {
    mantissa |= uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  Decimal d = mantissa == 0 ? Decimal{{}, 1} : ExactDecimal(mantissa, exponent);
  RoundTo(d, kSignificant);
  // Plain decimal: the integer digits (at least one), the point, then the fraction without its
  // trailing zeros.
  const std::size_t wholeDigits = static_cast<std::size_t>(std::max(d.point, 0));
  if (wholeDigits == 0) text.push_back('0');
  for (std::size_t i = 0; i < wholeDigits; ++i) {
    text.push_back(static_cast<char>('0' + (i < d.digits.size() ? d.digits[i] : 0)));
  }
  text.push_back('.');
  std::size_t fractionEnd = d.digits.size();
  while (fractionEnd > wholeDigits && d.digits[fractionEnd - 1] == 0) --fractionEnd;
  if (fractionEnd > wholeDigits) {
    for (int i = 0; i < -d.point; ++i) text.push_back('0');
    for (std::size_t i = wholeDigits; i < fractionEnd; ++i) {
      text.push_back(static_cast<char>('0' + d.digits[i]));
    }
  }
  if (text.size() > kWidth) text.resize(kWidth);
  return text;
}

std::string MsrpRowText(const MsrpRow& r) {
  std::string row = ElapsedText(r.elapsed) + '\t';
  Field(row, "%02d:%02d:%02d", r.hour, r.minute, r.second);
  Field(row, "%3.2f", r.heading);
  Field(row, "%4.2f", r.bank);
  Field(row, "%4.2f", r.pitch);
  Field(row, "%5.1f", r.altBar);
  Field(row, "%3.1f", r.altRadio);
  Field(row, "%3.1f", r.iasKmh);
  Field(row, "%4.2f", r.vs);
  Field(row, "%2.2f", r.alpha);
  Field(row, "%2.2f", r.ny);
  Field(row, "%4.1f", r.column);
  Field(row, "%3.2f", r.elevator);
  Field(row, "%4.1f", r.trim);
  Field(row, "%1.2f", r.stabilizer);
  Field(row, "%3.2f", r.elevatorPos);
  Field(row, "%3.2f", r.rudderPos);
  Field(row, "%2.1f", r.flaps);
  Field(row, "%4.1f", r.cog);
  Field(row, "%4.1f", r.n1);
  Field(row, "%4.1f", r.n2);
  Field(row, "%2.3f", r.fuelFlow);
  Field(row, "%4.5f", r.latitude);
  Field(row, "%4.5f", r.longitude);
  Field(row, "%1d", r.onGround);
  Field(row, "%1d", r.apRoll);
  Field(row, "%1d", r.apPitch);
  Field(row, "%1d", r.at);
  Field(row, "%1d", r.gear);
  Field(row, "%1d", r.spoilers);
  Field(row, "%1d", r.markers);
  row += "\r\n";
  return row;
}

std::string MsrpHeaderText(const int8_t (&w)[9]) {
  char first[64];
  std::snprintf(first, sizeof first, "#\t%1d%1d_%1d%1d_%1d_%1d%1d%1d%1d\r\n", w[0], w[1], w[2],
                w[3], w[4], w[5], w[6], w[7], w[8]);
  return std::string(first) +
         "#el_time\ttime\tm_kurs\tkren\ttang\talt_bar\talt_r\tIAS\tv_y\talpfa\tn_y\tkolonka\t"
         "RV_pos\tmet\tstab_pos\tel_pos\tRP_pos\tflaps_pos\tCOG\teng1_n1\teng1_n2\tfuelflow\t"
         "latt\tlong\ton_ground\tAP_kren\tAP_tang\tAT\tgear\tspoilers\tOMI\r\n"
         "#(sek)\tHH:MM:SS\t(deg)\t(deg)\t(deg)\t(m)\t(m)\t(km/h)\t(m/sek)\t(deg)\t(g)\t(mm)\t"
         "(deg)\t(mm)\t(deg)\t(deg)\t(deg)\t(deg)\t(deg)\t(rpm)\t(rpm)\t(t/hour)\t(deg)\t(deg)"
         "\r\n\r\n";
}

std::string MsrpBaseName(const int8_t (&w)[9]) {
  char name[64];
  std::snprintf(name, sizeof name, "%1d_%1d%1d_%1d%1d_%1d%1d%1d%1d", w[4], w[2], w[3], w[0], w[1],
                w[5], w[6], w[7], w[8]);
  return name;
}

int32_t MsrpPeriodOf(int32_t fastSwitch, double radioAltitude, double iasKmh, int32_t lowAltitude,
                     double flaps) {
  if (fastSwitch == 1 || (radioAltitude < 50.0 && iasKmh > 180.0)) return 3;
  if (lowAltitude == 1) return 9;
  if (flaps <= 5.0) return 54;
  return 18;
}

int32_t MsrpLowAltitudeOf(double radioAltitude, int32_t previous) {
  if (radioAltitude > 350.0) return 0;
  if (radioAltitude < 300.0) return 1;
  return previous;
}

void MsrpInit() {
  // A key that does not read as a whole number of its range takes its default: the speed in km/h
  // from which the recorder runs, and whether it writes one file per flight.
  const std::string speed =
      platform::ProfileString("system", "msrp_speed_min", "100", ConfigPath(kConfigFile));
  MsrpSpeedMin = static_cast<int32_t>(
      frame::ReadConfigNumber(speed.c_str(), frame::KeyRange::Positions(0, 2000), 100));
  const std::string oneFile =
      platform::ProfileString("system", "msrp_one_file", "1", ConfigPath(kConfigFile));
  MsrpOneFile = static_cast<int32_t>(frame::ReadConfigNumber(oneFile.c_str(), frame::kSwitch, 1));
}

void MsrpUpdate() {
  // 1. This tick's tokens and the power copy.
  TakeTickCounter(TickVar);
  TakeSimSeconds(SimSecondsVar);
  const double tick = TickVar.var_value;
  const double now = SimSecondsVar.var_value;
  const auto lookup = frame::host::LookupService();
  ReadClock(lookup, HourVar, MsrpHour);
  ReadClock(lookup, MinuteVar, MsrpMinute);
  ReadClock(lookup, SecondVar, MsrpSecond);
  const double iasKmh = Read(lookup, IasVar) * kKnotsToKmh;
  if (lookup != nullptr) {
    for (sdk::MODULE_VAR* var : {&LatitudeVar, &LongitudeVar, &N1Var, &N2Var, &FuelFlowVar,
                                 &StabilizerVar, &ElevatorVar, &RudderVar, &CogVar}) {
      lookup(var);
    }
  }
  MsrpPower = InDcPower;

  // 2. and 3. The phase of flight and the row period.
  MsrpLowAltitude = MsrpLowAltitudeOf(AbsuRadioAltitude, MsrpLowAltitude);
  MsrpPeriod = MsrpPeriodOf(SORB_msrp_key_3, AbsuRadioAltitude, iasKmh, MsrpLowAltitude, AbsuFlaps);

  // 4. and 5.
  const bool timeRuns = now != MsrpSimTimePrevious;
  if (MsrpFileOpen == 0) MsrpLastSampleTime = now;

  const bool switchesOn = SORB_msrp_key_1 == 1 && SORB_msrp_key_2 == 1;
  // 6. Opening; a log that cannot be opened is tried again next tick.
  if (MsrpFileOpen == 0 && switchesOn && MsrpPower == 1) OpenLog();
  // 7. Closing: both switches off or no power. One switch off keeps the log open and idle.
  if (MsrpFileOpen == 1 && ((SORB_msrp_key_1 == 0 && SORB_msrp_key_2 == 0) || MsrpPower == 0)) {
    CloseLog();
    MsrpRowCount = 0;
    MsrpElapsed = 0.0;
  }
  // 8.
  MsrpActive = switchesOn && MsrpFileOpen == 1 && MsrpPower == 1 ? 1 : 0;

  // 9. Row timing: the counter is kept across changes of rate and switches.
  if (MsrpActive == 1 && timeRuns && tick != MsrpTickPrevious && MsrpRowDue == 0 &&
      iasKmh > MsrpSpeedMin) {
    ++MsrpSampleCounter;
    if (MsrpSampleCounter > MsrpPeriod - 1) {
      MsrpRowDue = 1;
      MsrpSampleCounter = 0;
    }
  }

  // 10. Row writing.
  if (MsrpRowDue == 1 && MsrpFileOpen == 1) {
    TakeSimSeconds(SimSecondsVar);
    const double sampleTime = SimSecondsVar.var_value;
    const double step = sampleTime - MsrpLastSampleTime;
    if (step >= 0.0) MsrpElapsed += step;  // a jump back in time adds nothing
    WriteLines(MsrpRowText(GatherRow(iasKmh)));
    ++MsrpRowCount;
    if (MsrpRowCount > kRowsBeforeWrap) {
      // The headers go back to the top; later rows overwrite the oldest.
      MsrpRowCount = 0;
      WriteHeaders();
    }
    std::fflush(LogFile);
    MsrpRowDue = 0;
    MsrpLastSampleTime = sampleTime;
  }

  // 11. Lamps: out of step while recording at or above the minimum speed, steady while open.
  MsrpBlink15 = (MsrpBlink15 + 1) % 15;
  MsrpBlink16 = (MsrpBlink16 + 1) % 16;
  if (MsrpActive == 1 && iasKmh >= MsrpSpeedMin) {
    MsrpLampA = MsrpBlink15 > 8 ? 1 : 0;
    MsrpLampB = MsrpBlink16 > 9 ? 1 : 0;
  } else {
    MsrpLampA = MsrpLampB = MsrpFileOpen;
  }
  MsrpPowerLamp = MsrpPower;

  // 12.
  MsrpTickPrevious = tick;
  MsrpSimTimePrevious = now;
}

void MsrpClose() {
  if (MsrpFileOpen == 1 || LogFile != nullptr) CloseLog();
}

void MsrpPultUpdate() {
  if (MsrpCoverTimer > 0) {
    --MsrpCoverTimer;
    if (MsrpCoverTimer == 0) MsrpCoverOpen = 0;
  }
  if (MsrpTestTimer > 0) --MsrpTestTimer;
}

// ---- "MSRP_64_Pult" --------------------------------------------------------------------------

namespace {

constexpr uint32_t kBmpMsrpPult = 0x5300;
constexpr uint32_t kBmpMsrpFace = 0x5301;
constexpr uint32_t kBmpMsrpSwitch = 0x5302;
constexpr uint32_t kBmpMsrpCover = 0x5303;
constexpr uint32_t kBmpMsrpLamp = 0x5304;
constexpr uint32_t kBmpMsrpWheel = 0x5305;

constexpr uint32_t kImage = sdk::kImageUseTransparency | sdk::kImageUseErase;
constexpr uint32_t kSelfLit = kImage | sdk::kImageUseBright;
constexpr uint32_t kPanelLit = kImage | sdk::kImageUseLuminous;
constexpr uint32_t kLeft = sdk::kMouseLeftSingle;
constexpr uint32_t kLeftRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;
constexpr uint32_t kLeftRight = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;
constexpr int32_t kWheelX[9] = {32, 66, 100, 135, 169, 204, 238, 273, 308};
int8_t* const kWheels[9] = {&SORB_msrp_pult_n0, &SORB_msrp_pult_n1, &SORB_msrp_pult_n2,
                            &SORB_msrp_pult_n3, &SORB_msrp_pult_n4, &SORB_msrp_pult_n5,
                            &SORB_msrp_pult_n6, &SORB_msrp_pult_n7, &SORB_msrp_pult_n8};

template <int32_t& Value>
double ShowInt(sdk::ElementHeader*) {
  return Value;
}
template <int Wheel>
double ShowWheel(sdk::ElementHeader*) {
  return *kWheels[Wheel];
}
// A lamp lights with its source or in the lamp test, and only with power.
double LampValue(bool source) {
  return (source || MsrpTestTimer > 0) && MsrpPower == 1 ? 0.0 : -1.0;
}
template <int32_t& Source>
double Lamp(sdk::ElementHeader*) {
  return LampValue(Source == 1);
}
// The fourth lamp has no source: it lights only in the lamp test.
double TestOnlyLamp(sdk::ElementHeader*) { return LampValue(false); }

template <int32_t& Switch>
int32_t ToggleSwitch(sdk::PixPoint*, uint32_t) {
  Switch = Switch == 1 ? 0 : 1;
  return 1;
}
int32_t FastRateSwitch(sdk::PixPoint*, uint32_t flags) {
  if ((flags & sdk::kMouseRightSingle) != 0) {
    MsrpCoverOpen = MsrpCoverOpen == 1 ? 0 : 1;
    MsrpCoverTimer = MsrpCoverOpen == 1 ? kCoverCloseTicks : 0;
  } else if ((flags & sdk::kMouseLeftSingle) != 0 && MsrpCoverOpen == 1) {
    SORB_msrp_key_3 = SORB_msrp_key_3 == 1 ? 0 : 1;
    MsrpCoverTimer = kCoverCloseTicks;
  }
  return 1;
}
int32_t LampTest(sdk::PixPoint*, uint32_t) {
  MsrpTestTimer = kLampTestTicks;
  return 1;
}
template <int Wheel, int Step>
int32_t TurnWheel(sdk::PixPoint*, uint32_t) {
  int8_t& digit = *kWheels[Wheel];
  digit = static_cast<int8_t>(((digit + Step) % 10 + 10) % 10);
  return 1;
}

frame::ElementDef Icon(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback,
                       uint32_t pictures, uint32_t flags) {
  return {.kind = sdk::kElementIcon,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = flags,
          .callback = callback,
          .pictures = pictures};
}

// Each wheel's digit, then (after the other areas) its up area, then, after every up area, its
// down area.
template <int... Wheel>
void AddWheels(frame::GaugeDef& def, std::integer_sequence<int, Wheel...>) {
  (def.elements.push_back(
       Icon(kBmpMsrpWheel, kWheelX[Wheel], 76, frame::Shielded<ShowWheel<Wheel>>, 10, kPanelLit)),
   ...);
  (def.mouse.push_back(frame::MouseChild(kWheelX[Wheel], 17, 28, 59, sdk::kCursorUpArrow,
                                         kLeftRepeat, frame::Shielded<TurnWheel<Wheel, 1>>)),
   ...);
  (def.mouse.push_back(frame::MouseChild(kWheelX[Wheel], 91, 28, 39, sdk::kCursorDownArrow,
                                         kLeftRepeat, frame::Shielded<TurnWheel<Wheel, -1>>)),
   ...);
}

frame::GaugeDef PultDef() {
  using sdk::kCursorHand;
  frame::GaugeDef def{
      .name = "MSRP_64_Pult",
      .sizeMm = 150,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpMsrpPult},
              {.kind = sdk::kElementStatic, .bitmap = kBmpMsrpFace, .flags = kPanelLit},
              Icon(kBmpMsrpSwitch, 69, 162, frame::Shielded<ShowInt<SORB_msrp_key_1>>, 2, kImage),
              Icon(kBmpMsrpSwitch, 150, 162, frame::Shielded<ShowInt<SORB_msrp_key_2>>, 2, kImage),
              Icon(kBmpMsrpSwitch, 230, 162, frame::Shielded<ShowInt<SORB_msrp_key_3>>, 2, kImage),
              Icon(kBmpMsrpCover, 230, 162, frame::Shielded<ShowInt<MsrpCoverOpen>>, 2, kImage),
              Icon(kBmpMsrpLamp, 30, 140, frame::Shielded<Lamp<MsrpLampA>>, 1, kSelfLit),
              Icon(kBmpMsrpLamp, 110, 140, frame::Shielded<Lamp<MsrpLampB>>, 1, kSelfLit),
              Icon(kBmpMsrpLamp, 190, 140, frame::Shielded<Lamp<MsrpPowerLamp>>, 1, kSelfLit),
              Icon(kBmpMsrpLamp, 270, 140, frame::Shielded<TestOnlyLamp>, 1, kSelfLit),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(69, 162, 35, 45, kCursorHand, kLeft,
                                frame::Shielded<ToggleSwitch<SORB_msrp_key_1>>),
              frame::MouseChild(150, 162, 35, 45, kCursorHand, kLeft,
                                frame::Shielded<ToggleSwitch<SORB_msrp_key_2>>),
              frame::MouseChild(230, 162, 35, 45, kCursorHand, kLeftRight,
                                frame::Shielded<FastRateSwitch>),
              frame::MouseChild(311, 169, 33, 33, kCursorHand, kLeftRepeat,
                                frame::Shielded<LampTest>),
          },
  };
  AddWheels(def, std::make_integer_sequence<int, 9>{});
  def.mouse.push_back(frame::MouseParentEnd());
  return def;
}

}  // namespace

sdk::GaugeHeader* MsrpPultGauge() {
  static frame::Gauge gauge(PultDef());
  return gauge.header();
}

}  // namespace navcomplex
