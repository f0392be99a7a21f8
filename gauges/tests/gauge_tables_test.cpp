// Every gauge of every module, as the simulator finds it after loading the library: a named
// header, an element tree in which each element hangs below one parent of its own gauge, a mouse
// table whose parent areas nest and close, child areas that answer with a function, and tooltips
// whose argument references stay within their arguments.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/probe.h"
#include "loader.h"
#include "sdk/panels.h"
#include "simhost/host.h"

namespace {

std::vector<std::string> ModuleNames() {
  std::vector<std::string> names;
  std::stringstream list(VK_GAUGE_MODULES);
  for (std::string name; std::getline(list, name, ',');) {
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

struct LoadedModule {
  std::string name;
  void* library = nullptr;
  const sdk::ModuleLinkageHead* linkage = nullptr;
  VkProbeFn probe = nullptr;
};

class GaugeTables : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    module_.name = GetParam();
    std::string error;
    const std::string path =
        simhost::ExecutableFolder() + "/" + simhost::ModuleFileName(module_.name);
    module_.library = simhost::OpenLibrary(path, &error);
    ASSERT_NE(module_.library, nullptr) << error;
    module_.linkage = static_cast<const sdk::ModuleLinkageHead*>(
        simhost::LibrarySymbol(module_.library, "Linkage"));
    module_.probe = reinterpret_cast<VkProbeFn>(simhost::LibrarySymbol(module_.library, "VkProbe"));
    ASSERT_NE(module_.linkage, nullptr);
  }
  void TearDown() override {
    if (module_.library != nullptr) simhost::CloseLibrary(module_.library);
  }

  std::vector<const sdk::GaugeHeader*> Gauges() const {
    std::vector<const sdk::GaugeHeader*> gauges;
    for (sdk::GaugeHeader* const* g = sdk::LinkageGauges(module_.linkage); *g != nullptr; ++g) {
      gauges.push_back(*g);
    }
    return gauges;
  }

  LoadedModule module_;
};

// Walks the element tree from the root, every element once.
void WalkElements(const sdk::GaugeHeader& gauge, const sdk::ElementHeader* e,
                  std::set<const sdk::ElementHeader*>& seen, int depth) {
  ASSERT_LT(depth, 64) << gauge.name << ": element tree too deep (a cycle?)";
  EXPECT_TRUE(seen.insert(e).second) << gauge.name << ": an element hangs below two parents";
  EXPECT_EQ(e->gauge_header, &gauge) << gauge.name << ": element of another gauge";
  if (e->child_list == nullptr) return;
  for (sdk::ElementHeader* const* c = e->child_list; *c != nullptr; ++c) {
    WalkElements(gauge, *c, seen, depth + 1);
  }
}

// The argument numbers a tooltip text refers to ("%2!d!" refers to argument 2).
std::vector<int> TooltipReferences(const char* text) {
  std::vector<int> refs;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    const char* q = p + 1;
    int n = 0;
    while (std::isdigit(static_cast<unsigned char>(*q))) n = n * 10 + (*q++ - '0');
    if (q != p + 1 && *q == '!') refs.push_back(n);
  }
  return refs;
}

void CheckMouseTable(const sdk::GaugeHeader& gauge) {
  const sdk::MouseRect* r = gauge.mouse_rect;
  int depth = 0;
  std::size_t count = 0;
  for (; r->kind != sdk::kMouseEnd; ++r, ++count) {
    ASSERT_LT(count, 100000u) << gauge.name << ": mouse table without an end";
    switch (r->kind) {
      case sdk::kMouseParent:
        ++depth;
        break;
      case sdk::kMouseParentEnd:
        --depth;
        ASSERT_GE(depth, 0) << gauge.name << ": a parent area closed that was never opened";
        break;
      case sdk::kMouseChild:
        EXPECT_GT(depth, 0) << gauge.name << ": child area " << count << " outside a parent";
        if (r->mouse_flags != 0) {
          EXPECT_NE(r->mouse_function, nullptr)
              << gauge.name << ": child area " << count << " listens but has no function";
        }
        break;
      case sdk::kMouseTooltip: {
        EXPECT_GT(depth, 0) << gauge.name << ": tooltip " << count << " outside a parent";
        ASSERT_NE(r->tooltip_text, nullptr)
            << gauge.name << ": tooltip " << count << " has no text";
        for (int n : TooltipReferences(r->tooltip_text)) {
          EXPECT_TRUE(n >= 1 && static_cast<uint32_t>(n) <= r->event_id && r->tooltip_args)
              << gauge.name << ": tooltip \"" << r->tooltip_text << "\" refers to argument " << n
              << " of " << r->event_id;
        }
        break;
      }
      default:
        ADD_FAILURE() << gauge.name << ": mouse entry " << count << " of unknown kind " << r->kind;
    }
  }
  EXPECT_EQ(depth, 0) << gauge.name << ": a parent area is never closed";
}

// The frame's panel services read the panels table from the first entry of the import table
// without looking at its id: every module must list it there, and close the list in its bounds.
TEST_P(GaugeTables, ImportTableListsThePanelsTableFirst) {
  const auto* imports = static_cast<const sdk::ImportTableRecord*>(
      simhost::LibrarySymbol(module_.library, "ImportTable"));
  ASSERT_NE(imports, nullptr);
  EXPECT_EQ(imports->entries[0].id, sdk::kTablePanels);
  bool closed = false;
  for (const sdk::ImportEntry& e : imports->entries)
    closed = closed || (e.id == 0 && e.table == nullptr);
  EXPECT_TRUE(closed);
}

TEST_P(GaugeTables, EveryGaugeIsWellFormed) {
  std::set<std::string> names;
  for (const sdk::GaugeHeader* gauge : Gauges()) {
    ASSERT_NE(gauge->name, nullptr);
    SCOPED_TRACE(gauge->name);
    EXPECT_EQ(gauge->version, sdk::kGaugeHeaderVersion);
    EXPECT_TRUE(names.insert(gauge->name).second) << "two gauges named " << gauge->name;
    ASSERT_NE(gauge->elements_list, nullptr);
    ASSERT_NE(*gauge->elements_list, nullptr);
    std::set<const sdk::ElementHeader*> seen;
    WalkElements(*gauge, *gauge->elements_list, seen, 0);
    if (gauge->mouse_rect != nullptr) CheckMouseTable(*gauge);
  }
}

TEST_P(GaugeTables, TheBuilderFoundNoFault) {
  if (module_.probe == nullptr || Gauges().empty()) GTEST_SKIP() << "module builds no gauges";
  double errors = -1;
  ASSERT_EQ(module_.probe("GaugeTableErrorCount", &errors, 0), 1);
  EXPECT_EQ(errors, 0.0);
}

// The simulator finds a control by the pixel the pilot clicks: every child area's centre, with its
// parents' offsets, lies inside its parent area and reaches that area and no other, and its mouse
// function takes the click there.
TEST_P(GaugeTables, EveryAreaAnswersAClickAtItsCentre) {
  simhost::Host host;
  std::string error;
  ASSERT_TRUE(host.LoadModule(module_.name, &error)) << error;
  for (const std::string& gauge : host.GaugeNames(module_.name)) {
    std::vector<simhost::MouseArea> areas;
    ASSERT_TRUE(host.MouseAreas(gauge, &areas, &error)) << error;
    for (std::size_t i = 0; i < areas.size(); ++i) {
      const simhost::MouseArea& a = areas[i];
      const int x = a.x + a.width / 2;
      const int y = a.y + a.height / 2;
      SCOPED_TRACE(gauge + " area " + std::to_string(i) + " centre " + std::to_string(x) + "," +
                   std::to_string(y));
      if (a.parentWidth != 0 || a.parentHeight != 0) {
        EXPECT_TRUE(x >= a.parentX && y >= a.parentY && x < a.parentX + a.parentWidth &&
                    y < a.parentY + a.parentHeight)
            << "outside its parent area " << a.parentX << "," << a.parentY << " " << a.parentWidth
            << "x" << a.parentHeight;
      }
      // The first area whose box holds the centre is the one the click reaches.
      for (std::size_t j = 0; j < i; ++j) {
        const simhost::MouseArea& b = areas[j];
        EXPECT_FALSE(x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height)
            << "covered by area " << j;
      }
      if ((a.flags & (sdk::kMouseLeftSingle | sdk::kMouseRightSingle)) == 0) continue;
      const simhost::MouseEvent event = (a.flags & sdk::kMouseLeftSingle) != 0
                                            ? simhost::MouseEvent::kLeft
                                            : simhost::MouseEvent::kRight;
      EXPECT_TRUE(host.Click(gauge, simhost::AreaRef{true, 0, x, y}, event, &error)) << error;
      if ((a.flags & sdk::kMouseLeftRelease) != 0) {
        EXPECT_TRUE(host.Click(gauge, simhost::AreaRef{true, 0, x, y},
                               simhost::MouseEvent::kRelease, &error))
            << error;
      }
    }
  }
  host.Tick(2);
  for (const std::string& name : host.LoadedModules()) {
    EXPECT_TRUE(host.UnloadModule(name, &error)) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(AllModules, GaugeTables, ::testing::ValuesIn(ModuleNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
