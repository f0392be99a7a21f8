// Gives each test exchanger objects of its own: the stand-in's session tag, set to a name no
// other test or process uses.
#pragma once

#include <atomic>
#include <cstdlib>
#include <string>

#include "frame/exchanger.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace frame::test {

// Sets the tag; an empty tag means none.
inline void SetExchangerSession(const std::string& tag) {
#if defined(_WIN32)
  ::_putenv_s(kStandInSessionVariable, tag.c_str());
#else
  ::setenv(kStandInSessionVariable, tag.c_str(), 1);
#endif
}

inline std::string NewExchangerSession() {
  static std::atomic<int> counter{0};
#if defined(_WIN32)
  const int pid = ::_getpid();
#else
  const int pid = static_cast<int>(::getpid());
#endif
  const std::string tag = "frametest-" + std::to_string(pid) + "-" + std::to_string(counter++);
  SetExchangerSession(tag);
  return tag;
}

}  // namespace frame::test
