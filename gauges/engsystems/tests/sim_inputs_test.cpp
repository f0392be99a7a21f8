// The input stage's small rules.
#include "sim_inputs.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/host.h"
#include "sdk/panels.h"

namespace engsystems {
namespace {

TEST(EngsystemsInputs, SlewedValuesMoveAtMostTheirLimit) {
  EXPECT_DOUBLE_EQ(Slewed(1.0, 0.0, 0.123), 0.123);
  EXPECT_DOUBLE_EQ(Slewed(-1.0, 0.0, 0.123), -0.123);
  EXPECT_DOUBLE_EQ(Slewed(0.1, 0.0, 0.123), 0.1);
  EXPECT_DOUBLE_EQ(Slewed(0.5, 0.4, 0.123), 0.5);
  EXPECT_DOUBLE_EQ(Slewed(0.0, 0.5, 0.123), 0.377);
}

TEST(EngsystemsInputs, HighestN2GoesToTheLowerEngineOnATie) {
  // Engines are numbered from 1, and a tie goes to the lowest number among the highest.
  EXPECT_EQ(HighestN2Engine(50, 60, 60), 2);
  EXPECT_EQ(HighestN2Engine(60, 60, 60), 1);
  EXPECT_EQ(HighestN2Engine(60, 50, 60), 1);
  EXPECT_EQ(HighestN2Engine(10, 20, 30), 3);
  EXPECT_EQ(HighestN2Engine(10, 30, 20), 2);
}

// A record refreshed through the service taken once answers what the call through the frame's
// wrapper answers, and without a table or without the slot both leave the record as it was.
int gLookups = 0;
void VK_FSAPI FakeLookup(sdk::MODULE_VAR* v) {
  ++gLookups;
  v->var_old = v->var_value;
  // Keeps the old value in var_old and builds the new one from the id and the call count. Id 77 in
  // round 2 gives 77*2.5 + 21.
  v->var_value = v->id * 2.5 + gLookups;
}

TEST(EngsystemsInputs, ARefreshThroughTheServiceTakenOnceEqualsTheWrappersRefresh) {
  const sdk::ImportTableRecord saved = ImportTable;
  std::vector<void*> panels(sdk::kPanelSlotCount, nullptr);
  const struct {
    const char* what;
    bool table;
    bool slot;
  } cases[] = {{"service", true, true}, {"empty slot", true, false}, {"no table", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the lookup slot of the panels array is filled, and each case points the panels table
    // entry at that array or clears it.
    panels[sdk::kSlotLookupVar] = c.slot ? reinterpret_cast<void*>(&FakeLookup) : nullptr;
    for (sdk::ImportEntry& e : ImportTable.entries) {
      if (e.id == sdk::kTablePanels) e.table = c.table ? panels.data() : nullptr;
    }
    TokenVar throughWrapper{77}, throughService{77};
    for (int round = 0; round < 3; ++round) {
      // Reset before each path so both start from the same count, the one lookup bringing it to
      // 10*round + 1.
      gLookups = 10 * round;
      const double viaWrapper = throughWrapper.Refresh();
      gLookups = 10 * round;
      const double viaService = throughService.RefreshWith(LookupVarService());
      EXPECT_EQ(viaService, viaWrapper);
      EXPECT_EQ(throughService.record()->var_old, throughWrapper.record()->var_old);
      EXPECT_EQ(viaService, c.slot ? 77 * 2.5 + 10 * round + 1 : 0.0);
    }
  }
  // Puts back the import table so later tests do not see this test's panels array.
  ImportTable = saved;
}

}  // namespace
}  // namespace engsystems
