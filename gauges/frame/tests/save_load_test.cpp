// The save/load service through its published table, and the client side's binding,
// registration and withdrawal, with a panels table that keeps published variables by name.
#include "frame/save_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "frame/host.h"
#include "frame/state_file.h"
#include "test_folder.h"

// The import table that frame::host calls through; the fixture puts its panels table here.
extern "C" {
sdk::ImportTableRecord ImportTable = {};
}

namespace frame {
namespace {

struct PublishedVar {
  void* address;
  uint32_t type;
};
std::map<std::string, PublishedVar> gPublished;
std::vector<std::string> gCalls;  // what the listeners saw, in order

void VK_FSAPI RegisterVarByName(void* var, uint32_t type, const char* name) {
  gPublished[name] = {var, type};
}
void VK_FSAPI InitializeVarByName(sdk::MODULE_VAR* var, const char* name) {
  auto it = gPublished.find(name);
  var->var_ptr = it != gPublished.end() ? it->second.address : nullptr;
}
void VK_FSAPI UnregisterVarByName(const char* name) { gPublished.erase(name); }

class SaveLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panels_.assign(sdk::kPanelSlotCount, nullptr);
    panels_[sdk::kSlotRegisterVarByName] = reinterpret_cast<void*>(&RegisterVarByName);
    panels_[sdk::kSlotInitializeVarByName] = reinterpret_cast<void*>(&InitializeVarByName);
    panels_[sdk::kSlotUnregisterVarByName] = reinterpret_cast<void*>(&UnregisterVarByName);
    ImportTable = {};
    ImportTable.entries[0] = {sdk::kTablePanels, panels_.data()};
    gPublished.clear();
    gCalls.clear();
    SaveLoadServicePublish();
    service_ = SaveLoadServiceTable();
  }
  void TearDown() override {
    SaveLoadServiceWithdraw();
    ImportTable = {};
  }

  std::vector<void*> panels_;
  ISaveLoadS* service_ = nullptr;
  test::TempFolder folder_;
};

// Listeners that record their calls; the save listeners store values named after themselves.
int32_t VK_FSAPI SaveA(ISaveLoadS* s) {
  gCalls.push_back("saveA");
  s->SetValue("A_value", 1.5);
  s->SetValue("shared", 1.0);
  return 0;
}
int32_t VK_FSAPI SaveB(ISaveLoadS* s) {
  gCalls.push_back("saveB");
  s->SetValue("B_value", -2.0);
  s->SetValue("shared", 2.0);  // replaces A's value of the same name
  return 0;
}
int32_t VK_FSAPI LoadA(ISaveLoadS* s) {
  gCalls.push_back("loadA " + std::to_string(s->GetValue("A_value")));
  return 0;
}
int32_t VK_FSAPI LoadB(ISaveLoadS* s) {
  gCalls.push_back("loadB " + std::to_string(s->GetValue("shared")));
  return 0;
}
int32_t VK_FSAPI SaveRemovingB(ISaveLoadS* s) {
  gCalls.push_back("saveRemovingB");
  s->RemoveSaveListener(SaveB);
  return 0;
}

StateValues ReadBack(const std::string& path) {
  StateValues values;
  ReadStateFile(path, values);
  return values;
}

TEST_F(SaveLoadTest, PublishingPutsTheTableItselfUnderItsName) {
  ASSERT_EQ(gPublished.count(kSaveLoadServiceName), 1u);
  EXPECT_EQ(gPublished[kSaveLoadServiceName].address, service_);
  EXPECT_EQ(gPublished[kSaveLoadServiceName].type, sdk::kVarTypePointer);
  SaveLoadServiceWithdraw();
  EXPECT_EQ(gPublished.count(kSaveLoadServiceName), 0u);
}

TEST_F(SaveLoadTest, ASaveAsksEveryListenerInOrderAndWritesOneFile) {
  service_->AddSaveListener(SaveA);
  service_->AddSaveListener(nullptr);  // skipped
  service_->AddSaveListener(SaveB);
  service_->AddSaveListener(SaveA);  // registered twice: called twice
  const std::string path = folder_.File("flight.flt.qv730msave");
  service_->Save(path.c_str());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"saveA", "saveB", "saveA"}));
  // The last SetValue of a name wins: SaveA ran again after SaveB.
  EXPECT_EQ(ReadBack(path), (StateValues{{"A_value", 1.5}, {"B_value", -2.0}, {"shared", 1.0}}));
}

TEST_F(SaveLoadTest, ASaveWithoutAPathCallsTheListenersAndWritesNothing) {
  service_->AddSaveListener(SaveA);
  service_->Save("");
  service_->Save(nullptr);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"saveA", "saveA"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder_.File("")));
}

TEST_F(SaveLoadTest, ValuesSetOutsideASaveAreDiscarded) {
  service_->SetValue("stray", 5.0);
  service_->AddSaveListener(SaveB);
  const std::string path = folder_.File("state");
  service_->Save(path.c_str());
  EXPECT_EQ(ReadBack(path), (StateValues{{"B_value", -2.0}, {"shared", 2.0}}));
  service_->Save(path.c_str());  // and values of one save do not reach the next
  EXPECT_EQ(ReadBack(path).size(), 2u);
}

TEST_F(SaveLoadTest, ALoadCallsItsListenersAfterReadingAndOnlyWhenTheFileOpens) {
  service_->AddSaveListener(SaveA);
  service_->AddSaveListener(SaveB);
  service_->AddLoadListener(LoadA);
  service_->AddLoadListener(LoadB);
  const std::string path = folder_.File("state");
  service_->Save(path.c_str());
  gCalls.clear();

  service_->Load(folder_.File("missing").c_str());
  service_->Load(nullptr);
  EXPECT_TRUE(gCalls.empty());

  service_->Load(path.c_str());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"loadA " + std::to_string(1.5),
                                              "loadB " + std::to_string(2.0)}));
  // Values exist only while the listeners run.
  EXPECT_EQ(service_->GetValue("A_value"), kSaveValueMissing);
}

double gFullName, gCutName, gAbsent, gNullName;
int32_t VK_FSAPI SaveLongName(ISaveLoadS* s) {
  s->SetValue("K_a_name_of_more_than_thirty_characters", 4.0);
  return 0;
}
int32_t VK_FSAPI LoadNames(ISaveLoadS* s) {
  gFullName = s->GetValue("K_a_name_of_more_than_thirty_characters");
  gCutName = s->GetValue("K_a_name_of_more_than_thirty_c");
  gAbsent = s->GetValue("K_absent");
  gNullName = s->GetValue(nullptr);
  return 0;
}

TEST_F(SaveLoadTest, GetValueAnswersMissingForNamesTheFileDoesNotHold) {
  service_->AddSaveListener(SaveLongName);
  service_->AddLoadListener(LoadNames);
  const std::string path = folder_.File("state");
  service_->Save(path.c_str());
  service_->Load(path.c_str());
  EXPECT_EQ(gFullName, kSaveValueMissing);
  EXPECT_EQ(gCutName, 4.0);
  EXPECT_EQ(gAbsent, kSaveValueMissing);
  EXPECT_EQ(gNullName, kSaveValueMissing);
}

// Variables that a load listener takes back, starting at 5 each time.
int32_t gInt[5];
uint32_t gWord;
double gDouble[2];
int32_t VK_FSAPI LoadChecked(ISaveLoadS* s) {
  const char* names[] = {"truncated", "negative", "huge", "nan", "absent"};
  for (int i = 0; i < 5; ++i) LoadSavedValue(s, names[i], gInt[i]);
  LoadSavedValue(s, "negative", gWord);
  LoadSavedValue(s, "nan", gDouble[0]);
  LoadSavedValue(s, "absent", gDouble[1]);
  return 0;
}

TEST_F(SaveLoadTest, LoadedIntegersTakeOnlyValuesThatFitThem) {
  const std::string path = folder_.File("state");
  ASSERT_TRUE(WriteStateFile(
      path, {{"truncated", 7.9}, {"negative", -2.5}, {"huge", 1e20}, {"nan", std::nan("")}}));
  std::fill(std::begin(gInt), std::end(gInt), 5);
  gWord = 5;
  gDouble[0] = gDouble[1] = 5.0;
  service_->AddLoadListener(LoadChecked);
  service_->Load(path.c_str());
  EXPECT_EQ(gInt[0], 7);  // truncated toward zero
  EXPECT_EQ(gInt[1], -2);
  EXPECT_EQ(gInt[2], 5);                // out of range: kept
  EXPECT_EQ(gInt[3], 5);                // not finite: kept
  EXPECT_EQ(gInt[4], 5);                // absent: kept
  EXPECT_EQ(gWord, 5u);                 // negative for an unsigned variable: kept
  EXPECT_TRUE(std::isnan(gDouble[0]));  // a double takes what the file held
  EXPECT_EQ(gDouble[1], 5.0);
}

TEST_F(SaveLoadTest, ARemovedListenerIsNeverCalledAgain) {
  service_->AddSaveListener(SaveA);
  service_->AddSaveListener(SaveB);
  service_->AddSaveListener(SaveB);
  service_->AddLoadListener(LoadA);
  service_->RemoveSaveListener(SaveB);  // every registration of it
  service_->RemoveLoadListener(LoadA);
  service_->RemoveLoadListener(LoadB);  // never registered: nothing happens
  const std::string path = folder_.File("state");
  service_->Save(path.c_str());
  service_->Load(path.c_str());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"saveA"}));

  // Removed by an earlier listener of the same save: not called in that save either.
  gCalls.clear();
  service_->AddSaveListener(SaveRemovingB);
  service_->AddSaveListener(SaveB);
  service_->Save("");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"saveA", "saveRemovingB"}));
}

TEST_F(SaveLoadTest, AfterWithdrawalEveryOperationDoesNothing) {
  service_->AddSaveListener(SaveA);
  service_->AddLoadListener(LoadA);
  const std::string path = folder_.File("state");
  service_->Save(path.c_str());
  gCalls.clear();
  SaveLoadServiceWithdraw();

  service_->AddSaveListener(SaveB);
  service_->Save(folder_.File("after").c_str());
  service_->Load(path.c_str());
  service_->RemoveSaveListener(SaveA);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_FALSE(std::filesystem::exists(folder_.File("after")));
  EXPECT_EQ(service_->GetValue("A_value"), kSaveValueMissing);

  // Published again, the lists start empty.
  SaveLoadServicePublish();
  service_->Save(path.c_str());
  EXPECT_TRUE(gCalls.empty());
  EXPECT_TRUE(ReadBack(path).empty());
}

TEST_F(SaveLoadTest, AClientBindsDuringItsFirstCallsAndRegistersOnceFromItsFourth) {
  SaveLoadClient client;
  SaveLoadServiceWithdraw();
  client.Schedule(1, SaveA, LoadA);  // not published yet
  EXPECT_EQ(client.table(), nullptr);
  SaveLoadServicePublish();
  client.Schedule(2, SaveA, LoadA);
  EXPECT_EQ(client.table(), service_);
  client.Schedule(3, SaveA, LoadA);
  EXPECT_FALSE(client.registered());
  for (uint32_t call = 4; call <= 6; ++call) client.Schedule(call, SaveA, LoadA);
  EXPECT_TRUE(client.registered());
  service_->Save("");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"saveA"}));  // registered once

  client.Remove();
  EXPECT_FALSE(client.registered());
  gCalls.clear();
  service_->Save("");
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(SaveLoadTest, AClientThatFoundNoServiceByItsThirdCallNeverRegisters) {
  SaveLoadClient client;
  SaveLoadServiceWithdraw();
  for (uint32_t call = 1; call <= 3; ++call) client.Schedule(call, SaveA, LoadA);
  SaveLoadServicePublish();
  for (uint32_t call = 4; call <= 10; ++call) client.Schedule(call, SaveA, LoadA);
  EXPECT_FALSE(client.registered());
  service_->Save("");
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(SaveLoadTest, AClientDoesNotCallAServiceThatWasWithdrawn) {
  // Withdrawn between binding and registration: nothing is registered.
  SaveLoadClient late;
  late.Bind();
  SaveLoadServiceWithdraw();
  late.Register(SaveA, LoadA);
  EXPECT_FALSE(late.registered());

  // Withdrawn after registration (its owner unloaded): removal leaves the old table alone.
  SaveLoadServicePublish();
  SaveLoadClient client;
  client.Bind();
  client.Register(SaveA, LoadA);
  ASSERT_TRUE(client.registered());
  ISaveLoadS saved = *service_;
  *service_ = {};  // an owner that is gone: any call through the table would crash
  gPublished.erase(kSaveLoadServiceName);
  client.Remove();
  EXPECT_FALSE(client.registered());
  *service_ = saved;
}

}  // namespace
}  // namespace frame
