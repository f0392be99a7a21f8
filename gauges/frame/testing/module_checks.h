// Checks over a module that the stand-in has loaded and run, for the programs that load modules
// from damaged saved flights (the saved-state property test and the state file's fuzz target):
// the text lists a module exports, its elements in the stand-in's order, and three properties a
// module keeps whatever its flight held. Each property check answers what breaks it, one line each
// (empty when it holds), so that a gtest check and a fuzz target report alike.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frame/state_file.h"
#include "frame/state_key.h"
#include "sdk/panels.h"
#include "simhost/host.h"

namespace modulecheck {

// The module's library while the stand-in has it loaded: the system hands back the same instance.
// Held only as long as a check needs it, so that the next load of the module starts afresh.
class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::string& module);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  void* handle() const { return handle_; }  // null when the module is not loaded

 private:
  void* handle_ = nullptr;
};

// A list function a module exports (VkProbeNames, VkStateKeys): writes its text into the buffer
// when it fits and answers the text's length.
using TextExport = int32_t (*)(char* buffer, int32_t size);

// The text an exported list function answers; empty for a null function.
std::string ExportedText(TextExport fn);
// The text's lines that are not empty.
std::vector<std::string> Lines(const std::string& text);
// The lines of the list `name` that the loaded library exports (none when it exports none, or
// for a null library).
std::vector<std::string> ExportedLines(void* library, const char* name);

// Elements in the stand-in's order: each element, then its children.
void Flatten(sdk::ElementHeader* e, std::vector<sdk::ElementHeader*>& out);

// The keys the library's catalogue declares with their ranges; a line that is no catalogue line is
// added to `broken`.
std::map<std::string, frame::KeyRange> DeclaredKeys(void* library,
                                                    std::vector<std::string>& broken);

// Every probe the module names reads, and reads a finite value.
std::vector<std::string> ProbesNotFinite(simhost::Host& host, void* library,
                                         const std::string& module);
// Every value of `saved` under one of `keys` is one its range admits (a key not saved is fine).
std::vector<std::string> KeysOutOfRange(const frame::StateValues& saved,
                                        const std::map<std::string, frame::KeyRange>& keys);
// Every shown multi-frame image of the module's gauges asks for a frame its picture has; -1 is
// the blank frame some marks ask for by design (no picture drawn). Opens and closes each gauge.
std::vector<std::string> FramesOutsidePictures(simhost::Host& host, void* library);

}  // namespace modulecheck
