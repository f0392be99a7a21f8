// Scenario commands and queries about files below the simulator folder.
#pragma once

#include <string>
#include <vector>

#include "simhost/host.h"
#include "simhost/scenario_language.h"

namespace simhost {

// Creates the folder `relative` below the simulator folder (with any missing parents). False
// with a message when it cannot.
bool MakeFolderBelow(const Host& host, const std::string& relative, std::string* error);

// The size in bytes of the file `relative` below the simulator folder, its components matched
// without regard to case as the modules' paths are; -1 when there is no such file.
Answer AskFileSize(Host& host, const std::vector<Argument>& args);

}  // namespace simhost
