// File lookup below the program folder. Layouts written on Windows name files with backslashes
// and in any letter case; these helpers find them on a case-sensitive file system too.
#pragma once

#include <string>
#include <vector>

namespace loadsheet {

// Joins a relative path ("\img\x.bmp", "img/x.bmp") to folder, matching each component without
// regard to case when the exact name does not exist. Returns the joined path even when nothing
// matches, so that messages can name it.
std::string ResolvePath(const std::string& folder, const std::string& relative);

// The regular files in folder whose extension is `extension` (without regard to case), as file
// names sorted without regard to case. A missing folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension);

// The folder the aircraft-file dialog opens in, when one is known: the nearest existing folder on
// the way up from the configured aircraft file (a file that has gone, in a folder that has not),
// else the simulator's "Aircraft" folder when the program folder is the simulator folder or lies
// inside it (an "Aircraft" folder, in any letter case, in the program folder or in one of the
// folders above it). Empty when neither is known.
std::string AircraftFolderHint(const std::string& configuredPath, const std::string& programFolder);

}  // namespace loadsheet
