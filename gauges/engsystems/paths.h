// The module's paths below the simulator folder, the simulator's main window, and the indexed
// keys that save functions build.
#pragma once

#include <cstddef>
#include <string_view>

#include "frame/module_local.h"
#include "platform/window.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr std::size_t kPathSize = 260;

extern char FsRootDir[kPathSize];            // the simulator folder, no trailing backslash
extern char ConfigFolderPath[kPathSize];     // FsRootDir + "\gauges\vk730m_cfg\"
extern char GaugeConfigPath[kPathSize];      // ConfigFolderPath + "\vk730_gau.cfg"
extern char EqmConfigPath[kPathSize];        // FsRootDir + "\gauges\vk730m_cfg\eqm.cfg"
extern platform::WindowHandle FsMainWindow;  // window of class "FS98MAIN", or null

// Finds the main window and builds the four paths from the host executable's path.
void BuildConfigPaths();
// The paths from an executable's full path. Each path that does not fit in kPathSize - 1
// characters stays empty (the readers then find no file and keep their defaults), and so do the
// three below the folder when the folder is not known: no backslash after its first character.
void BuildConfigPathsFrom(std::string_view executable);

// prefix followed by the index in decimal, in one module-wide buffer (at most 259 characters)
// that the next call overwrites.
const char* IndexedKey(const char* prefix, int index);

}  // namespace engsystems
