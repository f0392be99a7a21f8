// A fault in any thread of the stand-in's process (the host or a module) ends the process at
// once with a report on standard error and status 3, instead of waiting for a debugger.
#pragma once

namespace simhost {

void InstallCrashReport();

}  // namespace simhost
