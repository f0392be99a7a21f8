// Top-level window lookup (the simulator's main window is of class "FS98MAIN").
#pragma once

namespace platform {

using WindowHandle = void*;

// A window of the class, any title; null when there is none.
WindowHandle FindWindowByClass(const char* className);

}  // namespace platform
