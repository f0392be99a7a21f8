// The gauge builder's element tree: children under the parent they name, in table order; an
// element whose parent does not come before it is refused and reported.
#include "frame/gauge_builder.h"

#include <gtest/gtest.h>

#include <string>

// The module's import table, which the builder's generic routines call through; empty here.
extern "C" {
sdk::ImportTableRecord ImportTable = {};
}

namespace frame {
namespace {

TEST(GaugeBuilder, ChildrenHangBelowTheParentTheyName) {
  Gauge gauge({.name = "Tree",
               .elements = {{}, {.kind = sdk::kElementIcon}, {.parent = 1}, {.parent = 0}}});
  sdk::ElementHeader* root = gauge.element(0);
  ASSERT_NE(root->child_list, nullptr);
  EXPECT_EQ(root->child_list[0], gauge.element(1));
  EXPECT_EQ(root->child_list[1], gauge.element(3));
  EXPECT_EQ(root->child_list[2], nullptr);
  ASSERT_NE(gauge.element(1)->child_list, nullptr);
  EXPECT_EQ(gauge.element(1)->child_list[0], gauge.element(2));
}

TEST(GaugeBuilder, ElementWithoutAValidParentIsRefused) {
  const std::size_t before = GaugeTableErrors().size();
  for (int parent : {-1, 2, 7}) {
    Gauge gauge({.name = "Broken", .elements = {{}, {}, {.parent = parent}}});
    // Element 2 is in no child list: the root holds element 1 only.
    sdk::ElementHeader* root = gauge.element(0);
    ASSERT_NE(root->child_list, nullptr);
    EXPECT_EQ(root->child_list[0], gauge.element(1));
    EXPECT_EQ(root->child_list[1], nullptr) << parent;
    EXPECT_EQ(gauge.element(1)->child_list, nullptr) << parent;
  }
  ASSERT_EQ(GaugeTableErrors().size(), before + 3);
  EXPECT_EQ(GaugeTableErrors().back(), "Broken: element 2 has no valid parent (7)");
}

}  // namespace
}  // namespace frame
