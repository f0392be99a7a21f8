// The load planner's settings file "config.cfg", as the program reads it at start-up and writes
// it when the window closes (the layout index and the scheme switch). A write changes only the
// key it writes: reading again gives the written value and every other setting as before.
#include "fuzz_support.h"
#include "settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("config.cfg", fuzz::AsText(data, size));
  loadsheet::Settings settings(path);
  const std::string aircraft = settings.AircraftCfg();
  const std::string language = settings.LngFile();
  const int layout = settings.LastCfg();
  settings.ShowScheme();

  // As closing the window does: the layout index, then the scheme switch.
  const int nextLayout = layout == 3 ? 4 : 3;
  std::string error;
  if (!settings.SetLastCfg(nextLayout, &error) || !settings.SetShowScheme(0, &error)) return 0;
  const loadsheet::Settings back(path);
  fuzz::Require(back.LastCfg() == nextLayout, "the written layout index reads back differently");
  fuzz::Require(back.ShowScheme() == 0, "the written scheme switch reads back differently");
  fuzz::Require(back.AircraftCfg() == aircraft, "a write changed the aircraft file setting");
  fuzz::Require(back.LngFile() == language, "a write changed the language setting");
  return 0;
}
