#include "module_checks.h"

#include <cmath>
#include <sstream>

#include "frame/convert.h"
#include "loader.h"

namespace modulecheck {

LoadedLibrary::LoadedLibrary(const std::string& module) {
  std::string error;
  handle_ = simhost::OpenLibrary(
      simhost::ExecutableFolder() + "/" + simhost::ModuleFileName(module), &error);
}

LoadedLibrary::~LoadedLibrary() {
  if (handle_ != nullptr) simhost::CloseLibrary(handle_);
}

std::string ExportedText(TextExport fn) {
  if (fn == nullptr) return {};
  const int32_t size = fn(nullptr, 0);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  // The second call gets room for the terminating zero, which the resize then drops: a length of 5
  // gives a 6-byte buffer and a 5-character text.
  fn(text.data(), static_cast<int32_t>(text.size()));
  text.resize(static_cast<std::size_t>(size));
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // getline splits at each newline, so the empty piece after a final newline, or between two, is
    // not kept.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ExportedLines(void* library, const char* name) {
  if (library == nullptr) return {};
  return Lines(ExportedText(reinterpret_cast<TextExport>(simhost::LibrarySymbol(library, name))));
}

void Flatten(sdk::ElementHeader* e, std::vector<sdk::ElementHeader*>& out) {
  if (e == nullptr) return;
  out.push_back(e);
  if (e->child_list == nullptr) return;
  // Depth first, each element before its children; the position in `out` is the index later passed
  // to ReadElement.
  for (sdk::ElementHeader** c = e->child_list; *c != nullptr; ++c) Flatten(*c, out);
}

std::map<std::string, frame::KeyRange> DeclaredKeys(void* library,
                                                    std::vector<std::string>& broken) {
  std::map<std::string, frame::KeyRange> keys;
  for (const std::string& line : ExportedLines(library, "VkStateKeys")) {
    std::string name;
    // ParseStateKeyLine writes the range only on success; emplace keeps the first line of a
    // repeated name.
    frame::KeyRange range = frame::kSwitch;
    if (!frame::ParseStateKeyLine(line, name, range)) {
      broken.push_back("catalogue line " + line);
      continue;
    }
    keys.emplace(name, range);
  }
  return keys;
}

std::vector<std::string> ProbesNotFinite(simhost::Host& host, void* library,
                                         const std::string& module) {
  std::vector<std::string> found;
  const std::vector<std::string> probes = ExportedLines(library, "VkProbeNames");
  // A module that names no probes fails the check rather than passing it with nothing to read.
  if (probes.empty()) found.push_back("no probes");
  for (const std::string& name : probes) {
    double value = 0.0;
    std::string error;
    if (!host.Probe(module, name, &value, &error)) {
      found.push_back("probe " + name + ": " + error);
    } else if (!std::isfinite(value)) {
      found.push_back("probe " + name + " = " + std::to_string(value) + " is not finite");
    }
  }
  return found;
}

std::vector<std::string> KeysOutOfRange(const frame::StateValues& saved,
                                        const std::map<std::string, frame::KeyRange>& keys) {
  std::vector<std::string> found;
  for (const auto& [name, range] : keys) {
    const auto value = saved.find(name);
    if (value == saved.end()) continue;  // a value that is not finite is not saved
    if (!range.Admits(value->second)) {
      std::ostringstream line;
      line << "saved key " << name << " = " << value->second << " outside " << range.low() << ".."
           << range.high();
      found.push_back(line.str());
    }
  }
  return found;
}

std::vector<std::string> FramesOutsidePictures(simhost::Host& host, void* library) {
  std::vector<std::string> found;
  const auto* linkage =
      library != nullptr
          ? static_cast<const sdk::ModuleLinkageHead*>(simhost::LibrarySymbol(library, "Linkage"))
          : nullptr;
  if (linkage == nullptr) return {"no linkage"};
  // The gauge list ends at a null entry.
  for (sdk::GaugeHeader* const* g = sdk::LinkageGauges(linkage); *g != nullptr; ++g) {
    const std::string gauge = (*g)->name;
    std::string error;
    if (!host.OpenGaugeByName(gauge, &error)) {
      found.push_back("gauge " + gauge + ": " + error);
      continue;
    }
    std::vector<sdk::ElementHeader*> elements;
    if ((*g)->elements_list != nullptr) Flatten(*(*g)->elements_list, elements);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (elements[i]->kind != sdk::kElementIcon) continue;
      const auto* icon = reinterpret_cast<const sdk::IconElement*>(elements[i]);
      simhost::ElementReading reading;
      // `i` counts every flattened element, icons or not, so it is the element's index in the
      // host's order.
      if (!host.ReadElement(gauge, static_cast<int>(i), &reading, &error)) {
        found.push_back("element " + gauge + " " + std::to_string(i) + ": " + error);
        continue;
      }
      // A hidden element draws no frame, so its value is not checked.
      if (reading.hidden) continue;
      const uint32_t frame = frame::TruncToWord(reading.value);
      // With a picture_count of 4, frame 4 is reported and frame 3 is not; the all-ones word is
      // the blank frame -1.
      if (frame != 0xFFFFFFFFu && frame >= icon->picture_count) {
        found.push_back(gauge + " element " + std::to_string(i) + " asks for frame " +
                        std::to_string(frame) + " of " + std::to_string(icon->picture_count));
      }
    }
    // A gauge whose opening failed was skipped above and is not closed.
    if (!host.CloseGaugeByName(gauge, &error)) found.push_back("gauge " + gauge + ": " + error);
  }
  return found;
}

}  // namespace modulecheck
