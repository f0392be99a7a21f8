/*
 * Turns condition texts into CheckCondition records and evaluates them, and provides the
 * CBaseSoundClass base that crew sounds build on. ParseConditions splits a text on "&" and hands
 * each piece to ParsePiece, which fills one record; CompareCondition then applies a record's
 * operator. The constructor opens the slot exchanger and builds the ini path and the
 * config-derived volume and wave folder from the simulator's folder. BeginEnding sets ending_ and
 * signals stopEvent_, which make the slot retry loops and ReadVariable give up. ReadVariable reads
 * a value from an exchanger slot, a token or an aircraft variable, giving -1 when there is none.
 */
#include "base_sound.h"

#include <cmath>
#include <cstring>

#include "frame/host.h"
#include "frame/state_key.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace soundgauge {

namespace {

// An integer read from the start of `text` as the system's conversion reads it: an optional sign
// and digits, stopping at the first other character; no digits give 0. Values past 32 bits wrap.
int32_t LeadingInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  // A minus sign negates in unsigned arithmetic, so "-12x" gives 0u - 12, which converts back to
  // -12.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

int SourceOf(char c, int keep) {
  if (c == '0') return kSourceSlot;
  if (c == '1') return kSourceToken;
  if (c == '2') return kSourceAircraft;
  return keep;
}

// One piece between two "&": source digit, separator, then index, operator and value.
void ParsePiece(std::string_view piece, CheckCondition& condition) {
  // ParseConditions never passes an empty piece, so piece[0] exists; a character other than 0, 1
  // or 2 leaves the record's previous source.
  condition.source = SourceOf(piece[0], condition.source);
  if (piece.size() < 3) return;
  // Skips the source digit and its separator and looks at no more than 31 characters.
  const std::string_view rest = piece.substr(2, 31);
  static constexpr struct {
    char symbol;
    uint8_t code;
  } kOperators[] = {
      {'=', kOpEqual}, {'>', kOpGreater}, {'<', kOpLess}, {'#', kOpAtMost}, {'$', kOpAtLeast}};
  std::size_t at = std::string_view::npos;
  uint8_t code = kOpEqual;
  // Operators are tried in table order, not by position: in "4<=7" '=' is found first, so the
  // index is LeadingInt("4<") = 4, the operator is equal and the value is 7.
  for (const auto& op : kOperators) {
    at = rest.find(op.symbol);
    if (at != std::string_view::npos) {
      code = op.code;
      break;
    }
  }
  // Without an operator only the source changes; index, operator and value keep what the record
  // held.
  if (at == std::string_view::npos) return;
  condition.index = LeadingInt(rest.substr(0, at));
  condition.op = code;
  condition.isReference = false;
  const std::string_view after = rest.substr(at + 1);
  if (!after.empty() && after[0] == 'V') {
    // A reference "V<digit><sep><index>" packs the source into the low 16 bits and the index into
    // the high 16; "V1:5" gives the token source | 5 << 16.
    const int source = after.size() > 1 ? SourceOf(after[1], kSourceSlot) : kSourceSlot;
    const int32_t index = after.size() > 3 ? LeadingInt(after.substr(3)) : 0;
    condition.value = static_cast<int32_t>((static_cast<uint32_t>(source) & 0xFFFFu) |
                                           (static_cast<uint32_t>(index) << 16));
    condition.isReference = true;
    return;
  }
  condition.value = LeadingInt(after);
}

}  // namespace

int ParseConditions(std::string_view text, CheckCondition* conditions) {
  // The text ends at kConditionTextLimit characters or at its first NUL, whichever comes first.
  text = text.substr(0, std::min(text.size(), kConditionTextLimit));
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  int count = 0;
  std::size_t start = 0;
  // Empty pieces, as between "&&", are skipped and not counted: "0:1=2&&1:3>4" gives 2; at most
  // kMaxConditions records are written.
  while (start <= text.size() && count < kMaxConditions) {
    const std::size_t amp = text.find('&', start);
    const std::size_t end = amp == std::string_view::npos ? text.size() : amp;
    if (end > start) {
      ParsePiece(text.substr(start, end - start), conditions[count]);
      ++count;
    }
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return count;
}

// An unknown operator code never matches.
bool CompareCondition(uint8_t op, int32_t left, int32_t right) {
  switch (op) {
    case kOpEqual:
      return left == right;
    case kOpGreater:
      return left > right;
    case kOpLess:
      return left < right;
    case kOpAtLeast:
      return left >= right;
    case kOpAtMost:
      return left <= right;
    default:
      return false;
  }
}

std::string SimulatorFolder() {
  // The folder is everything before the last backslash; a path without one gives an empty folder.
  const std::string exe = platform::HostExecutablePath().substr(0, kPathSize - 1);
  const std::size_t slash = exe.rfind('\\');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

bool JoinPath(char (&out)[kPathSize], std::string_view first, std::string_view second) {
  out[0] = '\0';
  // Both parts, the separator and the terminator must fit; on failure `out` is left as an empty
  // string.
  if (first.size() + 1 + second.size() >= kPathSize) return false;
  std::memcpy(out, first.data(), first.size());
  out[first.size()] = '\\';
  std::memcpy(out + first.size() + 1, second.data(), second.size());
  out[first.size() + 1 + second.size()] = '\0';
  return true;
}

CBaseSoundClass::CBaseSoundClass(const char* relativeIniPath) {
  exchanger_.Open(frame::ExchangerEvents::kAllOrNone);
  // The call is qualified, so this class's ReadConfig runs whatever a derived class overrides.
  pathsValid_ = JoinPath(iniPath_, SimulatorFolder(), relativeIniPath ? relativeIniPath : "");
  CBaseSoundClass::ReadConfig();
}

CBaseSoundClass::~CBaseSoundClass() { exchanger_.Close(); }

void CBaseSoundClass::ReadConfig() {
  const std::string folder = SimulatorFolder();
  char cfg[kPathSize];
  // When the config path does not fit, volume_ and waveFolder_ keep their earlier values.
  if (!JoinPath(cfg, folder, "Gauges\\Vk730m_cfg\\vk730_gau.cfg")) {
    pathsValid_ = false;
    return;
  }
  // A level 0..100; a text that is no such number gives the default.
  volume_ = static_cast<int32_t>(frame::ReadConfigKey(
      "sound", "CrewVolume", frame::KeyRange::Positions(0, 100), kDefaultCrewVolume, cfg));
  char name[kPathSize] = {};
  platform::GetProfileString("sound", "CrewWavsFolder", kDefaultCrewWavsFolder, name, kPathSize,
                             cfg);
  char sound[kPathSize];
  if (!JoinPath(sound, folder, "Gauges\\Vk730m_cfg\\SOUND") ||
      !JoinPath(waveFolder_, sound, name)) {
    pathsValid_ = false;
  }
}

void CBaseSoundClass::BeginEnding() {
  // ending_ is set before the event, so a thread woken by it already sees ending_ and returns.
  ending_ = true;
  stopEvent_.Set();
}

bool CBaseSoundClass::Stopped() const { return ending_.load() || stopEvent_.IsSignalled(); }

bool CBaseSoundClass::WriteSlotRetry(int slot, int value) {
  // Only ending_ stops the loop early; with stopEvent_ signalled but ending_ clear, each Wait
  // returns at once and the remaining attempts run without a pause.
  for (int attempt = 0; attempt < kSlotRetries; ++attempt) {
    if (exchanger_.WriteSlot(slot, static_cast<double>(value))) return true;
    // An ending object gives up at once rather than hold its joiner.
    if (ending_.load() || stopEvent_.Wait(kSlotRetrySleepMs)) {
      if (ending_.load()) return false;
    }
  }
  return false;
}

int CBaseSoundClass::ReadSlotRetry(int slot) {
  for (int attempt = 0; attempt < kSlotRetries; ++attempt) {
    const double value = exchanger_.ReadSlot(slot);
    int32_t reading = -1;
    // A reading of -1 counts as not yet written and is retried, so -1 is never returned as a
    // value.
    if (frame::CheckedTrunc(value, reading) && reading != -1) return reading;
    if (ending_.load() || stopEvent_.Wait(kSlotRetrySleepMs)) {
      if (ending_.load()) return -1;
    }
  }
  return -1;
}

int CBaseSoundClass::ReadVariable(int source, int index, bool forced) {
  // A forced read goes ahead even after the object has begun ending.
  if (!forced && Stopped()) return -1;
  int32_t reading = -1;
  switch (source) {
    case kSourceSlot:
      if (!frame::CheckedTrunc(exchanger_.ReadSlot(index), reading)) return -1;
      return reading;
    // Read on the crew's own threads: straight from the simulator's services, without the
    // frame's memory of last finite values (which the simulator's thread keeps); the checked
    // conversion refuses a value that is no number, and the reading is then none.
    case kSourceToken: {
      // Without the lookup service the record keeps var_value 0, which reads as 0.
      sdk::MODULE_VAR var = {static_cast<uint32_t>(index), nullptr, 0, 0.0, 0.0};
      if (auto lookup = frame::host::PanelService<sdk::LookupVarFn>(sdk::kSlotLookupVar)) {
        lookup(&var);
      }
      if (!frame::CheckedTrunc(var.var_value, reading)) return -1;
      return reading;
    }
    case kSourceAircraft: {
      const auto id = static_cast<uint32_t>(index);
      const auto varget =
          frame::host::PanelService<sdk::AircraftVargetFn>(sdk::kSlotAircraftVarget);
      if (varget == nullptr) return -1;
      double value = varget(id, frame::host::get_units_enum("number"), 0);
      // A variable that reads 0 as a number may be a percentage: read it again in percent.
      if (value == 0.0) value = varget(id, frame::host::get_units_enum("percents"), 0);
      if (!frame::CheckedTrunc(value, reading)) return -1;
      return reading;
    }
    default:
      return -1;
  }
}

}  // namespace soundgauge
