// The simulator's traffic interface "ITrafficInfo" as the stand-in gives it: a list of objects
// that a scenario writes (`traffic add|set|remove|fail`, `multiplayer`), each with the variables
// the traffic module reads, in the units it asks for them in, and flown on with every tick. The
// interface is both the registered C callback of that name (panel services, slot 77) and the
// interface of that name that the callback offers.
//
// TrafficList is state only: it runs with the host's lock held and never calls a module.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/panels.h"
#include "simhost/host.h"

namespace simhost {

class TrafficList {
 public:
  // The variables an object has, by id: the index in this table. Numbers are read only in their
  // unit; texts in any.
  struct Variable {
    const char* name;
    const char* unit;  // null for a text
  };
  static const std::vector<Variable>& Variables();
  static const std::vector<const char*>& Units();
  // What a scenario writes for the object's name (GetObjectName), besides the variables.
  static constexpr char kNameWord[] = "name";

  bool Add(uint32_t id, std::string* error);
  // A number for a numeric variable (as scenarios write numbers), a text for a text variable or
  // the name. A read that failed succeeds again once the variable is set.
  bool Set(uint32_t id, std::string_view variable, std::string_view value, std::string* error);
  bool Remove(uint32_t id, std::string* error);
  // Every later read of the variable of the object fails.
  bool Fail(uint32_t id, std::string_view variable, std::string* error);
  // Moves every object for the time (s), as the simulator flies its traffic: along its true
  // heading at its ground velocity, its altitudes at its vertical velocity.
  void Advance(double seconds);
  void SetMultiplayer(bool on) { multiplayer_ = on; }
  bool multiplayer() const { return multiplayer_; }

  // The interface's side.
  static int32_t VariableId(std::string_view name);  // -1 when unknown
  static int32_t UnitId(std::string_view name);      // -1 when unknown
  // Ids in increasing order of the objects within the radius (m) of the position (degrees).
  uint32_t List(double latitude, double longitude, double radiusMeters, uint32_t maxCount,
                uint32_t* ids) const;
  bool Value(uint32_t id, int32_t variable, int32_t unit, void* destination, uint32_t kind) const;
  const char* Name(uint32_t id) const;  // "" for an unknown object

 private:
  struct Entry {
    double number = 0.0;
    std::string text;
    bool failed = false;
  };
  struct Object {
    // Every variable of the table, by id; one never set reads as a default entry.
    std::vector<Entry> values = std::vector<Entry>(Variables().size());
    std::string name;
    // The sine and cosine of the true heading (radians) last flown on, kept while the heading
    // stays the same to the bit.
    uint64_t headingBits = 0;
    bool headingKept = false;
    double headingSine = 0.0;
    double headingCosine = 0.0;
  };

  std::map<uint32_t, Object> objects_;
  bool multiplayer_ = false;
};

// The interface's operations, with the panels interface's calling convention; they take the
// current host's lock for the state they read.
struct Host::TrafficInterface {
  // The registered callback of that name: "ITrafficInfo", or null.
  static sdk::IPanelCCallback* VK_FSAPI Registered(const char* name);

 private:
  static sdk::IPanelCCallback* AsCallback();
  static sdk::IPanelCCallback* VK_FSAPI QueryInterface(sdk::IPanelCCallback* self,
                                                       const char* name);
  static uint32_t VK_FSAPI AddRef(sdk::IPanelCCallback* self);
  static uint32_t VK_FSAPI Release(sdk::IPanelCCallback* self);
  static int32_t VK_FSAPI GetVariableId(sdk::ITrafficInfo* self, const char* name);
  static int32_t VK_FSAPI GetUnitId(sdk::ITrafficInfo* self, const char* name);
  static uint32_t VK_FSAPI ListObjects(sdk::ITrafficInfo* self, double radiusMeters,
                                       uint32_t maxCount, uint32_t* ids);
  static int32_t VK_FSAPI GetValue(sdk::ITrafficInfo* self, uint32_t objectId, int32_t variableId,
                                   int32_t unitId, void* destination, uint32_t kind);
  static int32_t VK_FSAPI IsMultiplayer(sdk::ITrafficInfo* self);
  static const char* VK_FSAPI GetObjectName(sdk::ITrafficInfo* self, uint32_t objectId);

  static const sdk::ITrafficInfoVtbl kVtbl;
  static sdk::ITrafficInfo object;  // one interface for every host: it finds the current one
};

}  // namespace simhost
