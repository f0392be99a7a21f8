/*
 * Keeps one process-wide catalogue of every state key a module declares, saves or restores, each
 * with the range its values must fall in, guarded by a mutex because saves and loads run on one
 * thread while tests read it from another. Saving or restoring through the ISaveLoadS service
 * first declares the key, so the catalogue grows with each key touched. StateKeyCatalogue writes
 * the catalogue as tab-separated lines, VkStateKeys hands that text out of the module, and
 * ParseStateKeyLine reads one line back. Configuration numbers from profile text are checked
 * against the same ranges.
 */
#include "frame/state_key.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/profile.h"

namespace frame {
namespace {

// The module's saved keys by name. Saves and loads run on the simulator's thread; the catalogue
// is read by the stand-in's tests from theirs.
struct Catalogue {
  std::mutex mutex;
  std::map<std::string, KeyRange, std::less<>> keys;
};

Catalogue& TheCatalogue() {
  // A function-local static is built on its first use, so a declaration made during any static
  // initialisation still finds it ready.
  static Catalogue catalogue;
  return catalogue;
}

}  // namespace

void DeclareStateKey(const std::string& name, const KeyRange& range) {
  Catalogue& c = TheCatalogue();
  std::lock_guard lock(c.mutex);
  // A later declaration of the same name replaces the earlier range.
  c.keys.insert_or_assign(name, range);
}

const KeyRange* DeclaredStateKey(const std::string& name) {
  Catalogue& c = TheCatalogue();
  std::lock_guard lock(c.mutex);
  const auto found = c.keys.find(name);
  // Nothing here erases entries, so the pointer stays valid after the lock is released.
  return found != c.keys.end() ? &found->second : nullptr;  // entries of a map stay put
}

void SaveStateKey(ISaveLoadS* service, const std::string& name, const KeyRange& range,
                  double value) {
  DeclareStateKey(name, range);
  service->SetValue(name.c_str(), value);
}

void SaveStateKey(ISaveLoadS* service, const StateKey& key, double value) {
  SaveStateKey(service, key.name, key.range, value);
}

bool RestoreStateValue(ISaveLoadS* service, const std::string& name, const KeyRange& range,
                       double& out) {
  DeclareStateKey(name, range);
  const double value = service->GetValue(name.c_str());
  // On a missing or inadmissible value `out` keeps what it held, so the caller's default stands;
  // the key is declared either way.
  if (value == kSaveValueMissing || !range.Admits(value)) return false;
  out = value;
  return true;
}

bool RestoreStateValue(ISaveLoadS* service, const StateKey& key, double& out) {
  return RestoreStateValue(service, key.name, key.range, out);
}

double ReadConfigNumber(const char* text, const KeyRange& range, double fallback) {
  if (text == nullptr) return fallback;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  // Only decimal numbers: strtod's hexadecimal, "inf" and "nan" are no configuration numbers.
  const char* digits = p + ((*p == '+' || *p == '-') ? 1 : 0);
  // E.g. "  -1.5\r\n" passes and reads -1.5; "1e3" reads 1000; "inf", "nan", "" and "." all answer
  // the fallback.
  if (!((*digits >= '0' && *digits <= '9') || *digits == '.')) return fallback;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return fallback;
  char* end = nullptr;
  const double value = std::strtod(p, &end);
  if (end == p) return fallback;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  if (*end != '\0') return fallback;
  return range.Admits(value) ? value : fallback;
}

double ReadConfigKey(const char* section, const char* key, const KeyRange& range, double fallback,
                     const char* file) {
  if (section == nullptr || key == nullptr || file == nullptr) return fallback;
  // An absent key reads as the empty default, which ReadConfigNumber turns into `fallback`.
  const std::string text = platform::ProfileString(section, key, "", file);
  return ReadConfigNumber(text.c_str(), range, fallback);
}

std::string StateKeyCatalogue() {
  Catalogue& c = TheCatalogue();
  std::lock_guard lock(c.mutex);
  std::string text;
  for (const auto& [name, range] : c.keys) {
    char line[160];
    // %.17g prints enough digits for strtod to read the same double back; the stops mask is
    // written in hexadecimal.
    std::snprintf(line, sizeof line, "\t%.17g\t%.17g\t%d\t%" PRIx64 "\n", range.low(), range.high(),
                  range.whole() ? 1 : 0, range.stops());
    text += name;
    text += line;
  }
  return text;
}

bool ParseStateKeyLine(const std::string& line, std::string& name, KeyRange& range) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string::npos || tab == 0) return false;
  name = line.substr(0, tab);
  const char* p = line.c_str() + tab;
  char* end = nullptr;
  const double low = std::strtod(p, &end);
  if (end == p) return false;
  p = end;
  const double high = std::strtod(p, &end);
  if (end == p) return false;
  p = end;
  const long whole = std::strtol(p, &end, 10);
  if (end == p) return false;
  p = end;
  // Each strtod, strtol and strtoull skips the tab before its field itself; base 16 matches the
  // PRIx64 in StateKeyCatalogue.
  const unsigned long long stops = std::strtoull(p, &end, 16);
  if (end == p) return false;
  range = KeyRange::FromParts(low, high, whole != 0, stops);
  return true;
}

}  // namespace frame

VK_MODULE_EXPORT int32_t VkStateKeys(char* buffer, int32_t size) {
  try {
    const std::string text = frame::StateKeyCatalogue();
    // The text is copied only when it fits with its terminating zero; the length is answered
    // either way, so a caller asks first with a null buffer, then with one byte more.
    if (buffer != nullptr && size > 0 && text.size() < static_cast<std::size_t>(size)) {
      std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    return static_cast<int32_t>(text.size());
  } catch (...) {
    return 0;
  }
}
