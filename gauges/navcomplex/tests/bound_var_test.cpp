// Bindings refreshed through the lookup service taken once by the caller answer what a refresh
// through the frame's wrapper answers, as the publisher comes and goes and with the service absent.
#include "bound_var.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/host.h"

namespace navcomplex {
namespace {

double gPublished = 0.0;
bool gPublishing = false;
int gLookups = 0;

void VK_FSAPI FakeInitializeVarByName(sdk::MODULE_VAR* var, const char* name) {
  ++gLookups;
  if (gPublishing && std::strcmp(name, "HYDRO_SET_1_P") == 0) var->var_ptr = &gPublished;
}

void SetPanels(void** table) {
  for (sdk::ImportEntry& e : ImportTable.entries) {
    if (e.id == sdk::kTablePanels) e.table = table;
  }
}

TEST(BoundVariable, ARefreshThroughTheServiceTakenOnceEqualsTheWrappersRefresh) {
  const sdk::ImportTableRecord saved = ImportTable;
  std::vector<void*> panels(sdk::kPanelSlotCount, nullptr);
  const struct {
    const char* what;
    bool table;
    bool slot;
  } cases[] = {{"service", true, true}, {"empty slot", true, false}, {"no table", false, false}};
  // Publisher present or not at each refresh: absent, found, stays, withdrawn, back, stays.
  const bool script[] = {false, true, true, false, true, true, false};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panels[sdk::kSlotInitializeVarByName] =
        c.slot ? reinterpret_cast<void*>(&FakeInitializeVarByName) : nullptr;
    SetPanels(c.table ? panels.data() : nullptr);
    const auto service =
        frame::host::PanelService<sdk::InitializeVarByNameFn>(sdk::kSlotInitializeVarByName);
    BoundVariable viaWrapper("HYDRO_SET_1_P"), viaService("HYDRO_SET_1_P");
    BoundHandler handlerViaWrapper("HYDRO_SET_1_P"), handlerViaService("HYDRO_SET_1_P");
    double copyViaWrapper = 5.0, copyViaService = 5.0;
    gLookups = 0;
    for (std::size_t i = 0; i < std::size(script); ++i) {
      gPublishing = script[i];
      gPublished = 100.0 + static_cast<double>(i);
      RefreshCopy(viaWrapper, copyViaWrapper, 180.0);
      RefreshCopy(viaService, copyViaService, 180.0, viaService.Refresh(service));
      EXPECT_EQ(copyViaService, copyViaWrapper) << i;
      EXPECT_EQ(viaService.address(), viaWrapper.address()) << i;
      EXPECT_EQ(handlerViaService.Refresh(service), handlerViaWrapper.Refresh()) << i;
      EXPECT_EQ(handlerViaService.bound(), handlerViaWrapper.bound()) << i;
    }
    // Each refresh asks the simulator once, whichever way it goes.
    EXPECT_EQ(gLookups, c.slot ? 4 * static_cast<int>(std::size(script)) : 0);
    // Found on the second refresh, read from the third; the default while withdrawn.
    EXPECT_EQ(copyViaService, 180.0);
  }
  ImportTable = saved;
}

}  // namespace
}  // namespace navcomplex
