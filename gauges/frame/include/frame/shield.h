// Entry points that the simulator calls (module initialisation, host callbacks, gauge callbacks,
// element callbacks, mouse functions, key handlers, tooltip callbacks, service tables) must never
// let an exception reach the simulator: it would tear down the whole process. A module's own
// functions are written as plain C++ functions and handed to the simulator only as
// Shielded<Function>, which has the simulator's calling convention, catches everything and gives
// the simulator a zero answer (the same as an element or a mouse area that does nothing) when the
// function failed.
#pragma once

#include <type_traits>

#include "sdk/panels.h"

namespace frame {

namespace detail {
template <auto Function>
struct Shield;

template <typename R, typename... Args, R (*Function)(Args...)>
struct Shield<Function> {
  static R VK_FSAPI Call(Args... args) noexcept {
    try {
      return Function(args...);
    } catch (...) {
      if constexpr (!std::is_void_v<R>) return R{};
    }
  }
};
}  // namespace detail

// The simulator-facing entry of a plain function `Function`.
template <auto Function>
inline constexpr auto Shielded = &detail::Shield<Function>::Call;

}  // namespace frame
