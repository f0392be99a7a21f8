#include "paths.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/probe.h"
#include "platform/paths.h"

namespace engsystems {

char FsRootDir[kPathSize];
VK_PROBE(FsRootDir);
char ConfigFolderPath[kPathSize];
VK_PROBE(ConfigFolderPath);
char GaugeConfigPath[kPathSize];
VK_PROBE(GaugeConfigPath);
char EqmConfigPath[kPathSize];
VK_PROBE(EqmConfigPath);
platform::WindowHandle FsMainWindow = nullptr;

namespace {

char IndexedKeyBuffer[kPathSize];

// The text into the buffer when it fits with its terminator; else the buffer stays empty.
bool CopyBounded(char (&buffer)[kPathSize], std::string_view text) {
  std::memset(buffer, 0, kPathSize);
  if (text.size() > kPathSize - 1) return false;
  std::memcpy(buffer, text.data(), text.size());
  return true;
}

}  // namespace

void BuildConfigPathsFrom(std::string_view executable) {
  std::memset(FsRootDir, 0, kPathSize);
  std::memset(ConfigFolderPath, 0, kPathSize);
  std::memset(GaugeConfigPath, 0, kPathSize);
  std::memset(EqmConfigPath, 0, kPathSize);
  // The simulator's folder: the executable's path up to its last backslash. A path too long for
  // the buffer would be cut somewhere inside a folder name, so none is taken.
  if (executable.empty() || !CopyBounded(FsRootDir, executable)) return;
  const std::size_t slash = executable.rfind('\\');
  if (slash == std::string_view::npos || slash <= 1) {
    CopyBounded(FsRootDir, slash == std::string_view::npos ? "" : executable.substr(0, slash));
    return;
  }
  const std::string_view root = executable.substr(0, slash);
  CopyBounded(FsRootDir, root);
  const std::string folder = std::string(root) + "\\gauges\\vk730m_cfg\\";
  CopyBounded(ConfigFolderPath, folder);
  CopyBounded(GaugeConfigPath, folder + "\\vk730_gau.cfg");
  CopyBounded(EqmConfigPath, std::string(root) + "\\gauges\\vk730m_cfg\\eqm.cfg");
}

void BuildConfigPaths() {
  FsMainWindow = platform::FindWindowByClass("FS98MAIN");
  BuildConfigPathsFrom(platform::HostExecutablePath());
}

const char* IndexedKey(const char* prefix, int index) {
  std::memset(IndexedKeyBuffer, 0, kPathSize);
  std::snprintf(IndexedKeyBuffer, kPathSize, "%s%i", prefix != nullptr ? prefix : "", index);
  return IndexedKeyBuffer;
}

}  // namespace engsystems
