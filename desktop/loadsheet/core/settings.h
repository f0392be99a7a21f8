// "config.cfg", the load planner's settings, section "main". Every value written reaches the
// disk at once; the file is rewritten whole each time.
#pragma once

#include <string>

#include "ini_file.h"

namespace loadsheet {

class Settings {
 public:
  // Reads the file; a missing or unreadable file gives the defaults (and is created by the
  // first write).
  explicit Settings(std::string path);

  int ShowScheme() const;           // `show_scheme`, default 1
  std::string AircraftCfg() const;  // `aircraft_cfg`, default empty
  int LastCfg() const;              // `last_cfg`, default 0
  std::string LngFile() const;      // `lng_file`, default empty

  // Each setter writes the file; false (with *error) when it could not be written.
  bool SetShowScheme(int value, std::string* error);
  bool SetAircraftCfg(const std::string& value, std::string* error);
  bool SetLastCfg(int value, std::string* error);
  bool SetLngFile(const std::string& value, std::string* error);

  const std::string& path() const { return path_; }

 private:
  bool Write(const char* key, const std::string& value, std::string* error);

  std::string path_;
  IniFile file_;
};

}  // namespace loadsheet
