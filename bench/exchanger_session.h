// Exchanger objects of the benchmark's own.
#pragma once

#include <cstdlib>
#include <string>

#include "frame/exchanger.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace bench {

// Names the exchanger objects after this process, so that a benchmark shares its slots with no
// test or simulation running beside it.
inline void UseOwnExchanger() {
#if defined(_WIN32)
  const std::string tag = "bench-" + std::to_string(::_getpid());
  ::_putenv_s(frame::kStandInSessionVariable, tag.c_str());
#else
  const std::string tag = "bench-" + std::to_string(::getpid());
  ::setenv(frame::kStandInSessionVariable, tag.c_str(), 1);
#endif
}

}  // namespace bench
