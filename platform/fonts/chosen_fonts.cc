// Linked into the test programs, the benchmarks and the stand-in: before anything asks fontconfig
// for a font, the process is given the project's own font configuration (the DejaVu fonts only,
// rendered by fixed rules), so that every picture drawn and every text measured is the same on
// every machine, whatever fonts it has installed. VK_FONTS_CONF names another configuration file
// (the tests run the drawing suite again with the URW fonts that way).
#include <cstdlib>

namespace {

struct ChooseFonts {
  ChooseFonts() {
    const char* chosen = std::getenv("VK_FONTS_CONF");
    setenv("FONTCONFIG_FILE", chosen != nullptr && *chosen != '\0' ? chosen : VK_FONTS_DEFAULT_CONF,
           1);
  }
} gChooseFonts;

}  // namespace
