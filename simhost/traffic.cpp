// The stand-in's traffic interface and the scenario's traffic list behind it.
#include "traffic.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "simhost/scenario_language.h"
#include "state.h"

namespace simhost {

namespace {

// The user aircraft's position is read from these two tokens.
constexpr uint32_t kLatitudeToken = 71;  // the user aircraft's position
constexpr uint32_t kLongitudeToken = 72;
// A minute of arc of a great circle is taken as 1852 m, so a degree is 60 × 1852 = 111120 m;
// DistanceMeters and Advance both convert with it.
constexpr double kMetresPerMinuteOfArc = 1852.0;

// Names compare without case, an underscore standing for a blank ("PLANE_LATITUDE").
bool SameName(std::string_view a, std::string_view b) {
  // Lengths must match first because the mapping is one character for one: "plane_latitude" equals
  // "PLANE LATITUDE", but "PLANE  LATITUDE" with two blanks does not.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto norm = [](char c) {
      return c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    if (norm(a[i]) != norm(b[i])) return false;
  }
  return true;
}

std::string Text(uint32_t id) { return "traffic object " + std::to_string(id); }

// Great-circle distance by the spherical law of cosines. The cosine of the central angle is
// clamped to [-1, 1] so rounding never hands acos a value outside its domain. The angle in degrees
// is then multiplied by 60 minutes and 1852 m, so two points one degree apart on a meridian give
// 111120 m.
double DistanceMeters(double lat1, double lon1, double lat2, double lon2) {
  const double k = std::numbers::pi / 180.0;
  const double c = std::sin(lat1 * k) * std::sin(lat2 * k) +
                   std::cos(lat1 * k) * std::cos(lat2 * k) * std::cos((lon2 - lon1) * k);
  return std::acos(std::clamp(c, -1.0, 1.0)) / k * 60.0 * kMetresPerMinuteOfArc;
}

}  // namespace

// ---- the list -----------------------------------------------------------------------------------

const std::vector<TrafficList::Variable>& TrafficList::Variables() {
  // Built once on first use. A variable's id is its index here, so reordering the table renumbers
  // every id the modules have asked for. A null unit marks a text variable.
  static const std::vector<Variable> kVariables = {
      {"PLANE LATITUDE", "DEGREES"},
      {"PLANE LONGITUDE", "DEGREES"},
      {"PLANE HEADING DEGREES TRUE", "DEGREES"},
      {"ENG COMBUSTION", "BOOL"},
      {"INDICATED ALTITUDE", "METER"},
      {"PLANE ALTITUDE", "METER"},
      {"GROUND VELOCITY", "KILOMETER PER HOUR"},
      {"AIRSPEED TRUE", "KILOMETER PER HOUR"},
      {"AIRSPEED INDICATED", "KILOMETER PER HOUR"},
      {"AIRSPEED MACH", "MACH"},
      {"VELOCITY WORLD Y", "METER/SECOND"},
      {"IS USER SIM", "BOOL"},
      {"TITLE", nullptr},
      {"ATC AIRLINE", nullptr},
      {"ATC FLIGHT NUMBER", nullptr},
      {"ATC ID", nullptr},
      {"ATC MODEL", nullptr},
      {"ATC TYPE", nullptr},
  };
  return kVariables;
}

const std::vector<const char*>& TrafficList::Units() {
  // A unit's id is its index in this list; Value compares the caller's unit id against the id of
  // the variable's unit found here.
  static const std::vector<const char*> kUnits = {
      "DEGREES", "BOOL", "METER", "KILOMETER PER HOUR", "MACH", "METER/SECOND",
  };
  return kUnits;
}

// The modules ask for a few hundred variables a tick, nearly always spelt as the table spells
// them: that spelling is looked for first. The table's names differ from one another however
// case and blanks are written, so the first pass finds what the second would.
int32_t TrafficList::VariableId(std::string_view name) {
  const auto& v = Variables();
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (name == v[i].name) return static_cast<int32_t>(i);
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (SameName(v[i].name, name)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TrafficList::UnitId(std::string_view name) {
  const auto& u = Units();
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (name == u[i]) return static_cast<int32_t>(i);
  }
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (SameName(u[i], name)) return static_cast<int32_t>(i);
  }
  return -1;
}

bool TrafficList::Add(uint32_t id, std::string* error) {
  // emplace leaves an existing object untouched and reports false, so adding an id twice fails
  // rather than resetting its values.
  if (!objects_.emplace(id, Object{}).second) {
    if (error) *error = Text(id) + " exists already";
    return false;
  }
  return true;
}

bool TrafficList::Set(uint32_t id, std::string_view variable, std::string_view value,
                      std::string* error) {
  auto it = objects_.find(id);
  if (it == objects_.end()) {
    if (error) *error = "no " + Text(id);
    return false;
  }
  // The name word is checked before the table, so "name" in any case sets the object's name; no
  // table entry is spelt that way.
  if (SameName(variable, kNameWord)) {
    it->second.name = std::string(value);
    return true;
  }
  const int32_t v = VariableId(variable);
  if (v < 0) {
    if (error) *error = "no traffic variable " + std::string(variable);
    return false;
  }
  // A fresh entry replaces the old one whole. This clears a failed flag left by Fail and drops any
  // value of the other kind.
  Entry e;
  if (Variables()[static_cast<std::size_t>(v)].unit == nullptr) {
    e.text = std::string(value);
  } else {
    // A value that ParseNumber rejects leaves the variable as it was.
    const std::optional<double> number = ParseNumber(value);
    if (!number) {
      if (error) *error = std::string(variable) + " needs a number: " + std::string(value);
      return false;
    }
    e.number = *number;
  }
  it->second.values[static_cast<std::size_t>(v)] = std::move(e);
  return true;
}

bool TrafficList::Remove(uint32_t id, std::string* error) {
  if (objects_.erase(id) == 0) {
    if (error) *error = "no " + Text(id);
    return false;
  }
  return true;
}

bool TrafficList::Fail(uint32_t id, std::string_view variable, std::string* error) {
  auto it = objects_.find(id);
  if (it == objects_.end()) {
    if (error) *error = "no " + Text(id);
    return false;
  }
  const int32_t v = VariableId(variable);
  if (v < 0) {
    if (error) *error = "no traffic variable " + std::string(variable);
    return false;
  }
  // The flag stays until Set replaces the entry; Advance still moves a failed number, because it
  // reads numbers without checking the flag.
  it->second.values[static_cast<std::size_t>(v)].failed = true;
  return true;
}

void TrafficList::Advance(double seconds) {
  // The variables' table is fixed: their ids are found once.
  static const int32_t latId = VariableId("PLANE LATITUDE");
  static const int32_t lonId = VariableId("PLANE LONGITUDE");
  static const int32_t headingId = VariableId("PLANE HEADING DEGREES TRUE");
  static const int32_t speedId = VariableId("GROUND VELOCITY");
  static const int32_t climbId = VariableId("VELOCITY WORLD Y");
  static const int32_t indicatedId = VariableId("INDICATED ALTITUDE");
  static const int32_t altitudeId = VariableId("PLANE ALTITUDE");
  const double k = std::numbers::pi / 180.0;
  for (auto& [id, object] : objects_) {
    std::vector<Entry>& values = object.values;
    auto number = [&values](int32_t v) -> double& {
      return values[static_cast<std::size_t>(v)].number;
    };
    // Ground velocity in km/h divided by 3.6 gives m/s: 360 km/h over 10 s is 100 m/s × 10 = 1000
    // m.
    const double metres = number(speedId) / 3.6 * seconds;
    if (metres != 0.0) {
      const double heading = number(headingId) * k;
      // The heading is compared by its bits, not with ==, so any change, even 0.0 to -0.0,
      // recomputes the sine and cosine. An unchanged heading skips both trigonometric calls.
      const uint64_t bits = std::bit_cast<uint64_t>(heading);
      if (!object.headingKept || object.headingBits != bits) {
        object.headingSine = std::sin(heading);
        object.headingCosine = std::cos(heading);
        object.headingBits = bits;
        object.headingKept = true;
      }
      // 1000 m is 1000 / 1852 / 60 ≈ 0.009 degrees of arc. At heading 90° (sine 1) longitude grows
      // by 0.009 / cos(latitude), since a degree of longitude shrinks with the latitude's cosine.
      // Latitude grows by 0.009 × the cosine of the heading, which is about 0.
      const double degrees = metres / kMetresPerMinuteOfArc / 60.0;
      double& lat = number(latId);
      // Longitude is updated before latitude, so the divisor uses the latitude at the start of the
      // step.
      number(lonId) += degrees * object.headingSine / std::cos(lat * k);
      lat += degrees * object.headingCosine;
    }
    // Vertical velocity in m/s times seconds gives metres. The same amount goes onto both
    // altitudes, keeping whatever difference the scenario set between them.
    const double climb = number(climbId) * seconds;
    if (climb != 0.0) {
      number(indicatedId) += climb;
      number(altitudeId) += climb;
    }
  }
}

uint32_t TrafficList::List(double latitude, double longitude, double radiusMeters,
                           uint32_t maxCount, uint32_t* ids) const {
  // A null buffer returns 0 without writing. The map iterates in increasing id and the loop stops
  // once maxCount ids are written, so later objects in range are left out, and maxCount 0 writes
  // nothing.
  if (ids == nullptr) return 0;
  // Looked up on each call; the result is the same fixed index that Advance keeps in its statics.
  const int32_t latId = VariableId("PLANE LATITUDE");
  const int32_t lonId = VariableId("PLANE LONGITUDE");
  uint32_t n = 0;
  for (const auto& [id, object] : objects_) {
    if (n >= maxCount) break;
    auto number = [&values = object.values](int32_t v) {
      return values[static_cast<std::size_t>(v)].number;
    };
    if (DistanceMeters(latitude, longitude, number(latId), number(lonId)) <= radiusMeters) {
      ids[n++] = id;
    }
  }
  return n;
}

bool TrafficList::Value(uint32_t id, int32_t variable, int32_t unit, void* destination,
                        uint32_t kind) const {
  // Fails for an unknown object, a null destination, an out-of-range variable or a failed entry.
  // It also fails for a kind that does not match the variable: texts are read only as text, and
  // numbers only as numbers in exactly their table unit, with no conversion.
  auto it = objects_.find(id);
  if (it == objects_.end() || destination == nullptr || variable < 0 ||
      static_cast<std::size_t>(variable) >= Variables().size()) {
    return false;
  }
  const Variable& v = Variables()[static_cast<std::size_t>(variable)];
  const Entry& e = it->second.values[static_cast<std::size_t>(variable)];
  if (e.failed) return false;
  if (v.unit == nullptr) {
    if (kind != sdk::kTrafficValueText) return false;
    // As the simulator gives a text: up to 128 bytes, terminated only when shorter.
    char* out = static_cast<char*>(destination);
    const std::size_t n = std::min(e.text.size(), sdk::kTrafficTextSize);
    std::memcpy(out, e.text.data(), n);
    if (n < sdk::kTrafficTextSize) out[n] = '\0';
    return true;
  }
  if (kind != sdk::kTrafficValueNumber || unit != UnitId(v.unit)) return false;
  // The double is copied with memcpy, so the destination need not be aligned.
  std::memcpy(destination, &e.number, sizeof e.number);
  return true;
}

const char* TrafficList::Name(uint32_t id) const {
  auto it = objects_.find(id);
  // Unknown ids give an empty literal rather than null, so callers never receive null.
  return it != objects_.end() ? it->second.name.c_str() : "";
}

// ---- the interface ------------------------------------------------------------------------------

const sdk::ITrafficInfoVtbl Host::TrafficInterface::kVtbl = {
    QueryInterface, AddRef,   Release,       GetVariableId, GetUnitId,
    ListObjects,    GetValue, IsMultiplayer, GetObjectName,
};
// One static interface whose first word is the vtable, and kVtbl's order must follow the slots of
// sdk::ITrafficInfoVtbl. Its first three entries take the callback type, which lets the same
// object serve as both.
sdk::ITrafficInfo Host::TrafficInterface::object = {&Host::TrafficInterface::kVtbl};

sdk::IPanelCCallback* Host::TrafficInterface::AsCallback() {
  return reinterpret_cast<sdk::IPanelCCallback*>(&object);
}

sdk::IPanelCCallback* VK_FSAPI Host::TrafficInterface::Registered(const char* name) {
  // Only the exact, case-sensitive interface name matches; null or any other name gives null.
  if (name == nullptr || std::strcmp(name, sdk::kTrafficInterfaceName) != 0) return nullptr;
  return AsCallback();
}

sdk::IPanelCCallback* VK_FSAPI Host::TrafficInterface::QueryInterface(sdk::IPanelCCallback*,
                                                                      const char* name) {
  // Asking for the interface's own name returns the same static object, whatever self is.
  return Registered(name);
}

// Constant counts: the object is static and never freed, so reference counting has nothing to
// track.
uint32_t VK_FSAPI Host::TrafficInterface::AddRef(sdk::IPanelCCallback*) { return 1; }

uint32_t VK_FSAPI Host::TrafficInterface::Release(sdk::IPanelCCallback*) { return 1; }

int32_t VK_FSAPI Host::TrafficInterface::GetVariableId(sdk::ITrafficInfo*, const char* name) {
  return name != nullptr ? TrafficList::VariableId(name) : -1;
}

int32_t VK_FSAPI Host::TrafficInterface::GetUnitId(sdk::ITrafficInfo*, const char* name) {
  return name != nullptr ? TrafficList::UnitId(name) : -1;
}

uint32_t VK_FSAPI Host::TrafficInterface::ListObjects(sdk::ITrafficInfo*, double radiusMeters,
                                                      uint32_t maxCount, uint32_t* ids) {
  // Host::Current() is dereferenced without a check, so these calls need a current host. The
  // host's mutex keeps the state and the list from changing under a module's read.
  Host& h = *Host::Current();
  std::lock_guard lock(h.mutex_);
  // Around the user aircraft, whose position the simulator keeps in tokens 71 and 72.
  const double latitude = h.state_->Token(kLatitudeToken) / 4.0007e7 * 360.0;
  const double longitude = h.state_->Token(kLongitudeToken) * 360.0 / 281474976710656.0;
  return h.traffic().List(latitude, longitude, radiusMeters, maxCount, ids);
}

int32_t VK_FSAPI Host::TrafficInterface::GetValue(sdk::ITrafficInfo*, uint32_t objectId,
                                                  int32_t variableId, int32_t unitId,
                                                  void* destination, uint32_t kind) {
  Host& h = *Host::Current();
  std::lock_guard lock(h.mutex_);
  // The C interface's 1 or 0 for success or failure.
  return h.traffic().Value(objectId, variableId, unitId, destination, kind) ? 1 : 0;
}

int32_t VK_FSAPI Host::TrafficInterface::IsMultiplayer(sdk::ITrafficInfo*) {
  Host& h = *Host::Current();
  std::lock_guard lock(h.mutex_);
  return h.traffic().multiplayer() ? 1 : 0;
}

const char* VK_FSAPI Host::TrafficInterface::GetObjectName(sdk::ITrafficInfo*, uint32_t objectId) {
  Host& h = *Host::Current();
  std::lock_guard lock(h.mutex_);
  // Valid until the scenario changes or removes the object; the module copies it at once.
  return h.traffic().Name(objectId);
}

// ---- the host's side
// ------------------------------------------------------------------------------

void Host::TrafficListDeleter::operator()(TrafficList* list) const { delete list; }

TrafficList& Host::traffic() {
  // Created on first use. Every caller holds mutex_, so two threads cannot both create it.
  if (!traffic_) traffic_.reset(new TrafficList());
  return *traffic_;
}

bool Host::AddTraffic(uint32_t id, std::string* error) {
  // Each scenario operation takes the host's lock, so it cannot interleave with a module reading
  // the list through the interface.
  std::lock_guard lock(mutex_);
  return traffic().Add(id, error);
}

bool Host::SetTrafficValue(uint32_t id, const std::string& variable, const std::string& value,
                           std::string* error) {
  std::lock_guard lock(mutex_);
  return traffic().Set(id, variable, value, error);
}

bool Host::RemoveTraffic(uint32_t id, std::string* error) {
  std::lock_guard lock(mutex_);
  return traffic().Remove(id, error);
}

bool Host::FailTrafficValue(uint32_t id, const std::string& variable, std::string* error) {
  std::lock_guard lock(mutex_);
  return traffic().Fail(id, variable, error);
}

void Host::SetMultiplayer(bool on) {
  std::lock_guard lock(mutex_);
  traffic().SetMultiplayer(on);
}

void Host::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

void Host::StartClock(int hour, int minute, int second) {
  std::lock_guard lock(mutex_);
  state_->StartClock(hour, minute, second);
}

bool Host::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

}  // namespace simhost
