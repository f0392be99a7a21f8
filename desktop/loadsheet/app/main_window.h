// The load planner's main window: the cabin with its seats, the layout chooser and quick
// fills, cargo and fuel spin edits, the equipment list, the weights, limits and centres of
// gravity, and the button that writes the payload into the aircraft file.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "language.h"
#include "load_model.h"
#include "seat_widget.h"
#include "settings.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

namespace loadsheet {

class SpinEditGauge;

// What the window asks of the user and the system; tests replace the dialogs.
struct Environment {
  QString programFolder;
  // Runs the open dialog once; an empty text when the user cancels.
  std::function<QString(const QString& title)> chooseAircraftFile;
  std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)>
      showMessage;
  RandomSource random;

  // The real dialogs, the program's folder and the C library's generator.
  static Environment Default(QString programFolder);
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // The start-up sequence up to the window. Returns null when there is no usable aircraft file
  // after the dialog (the program then ends with exit code 0).
  static std::unique_ptr<MainWindow> Create(Environment environment);
  ~MainWindow() override;

  const TLoadModel& Model() const { return model_; }
  const QString& AircraftPath() const { return aircraftPath_; }

  // The handlers of the window's controls, public for tests.
  void SelectLayout(int index);
  void SeatMouseDown(int row, int seat, Qt::MouseButton button);
  void QuickFillClick(QuickFill fill);
  void Recalculate();
  void WriteAircraftCfgClick();
  void LanguageItemClick(const QString& title);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct LayoutEntry {
    QString title;
    std::string path;  // "\cfg\" + file name
  };

  MainWindow(Environment environment, std::unique_ptr<Settings> settings, QString aircraftPath,
             int emptyWeight, double emptyCgMac);

  void BuildWindow();
  QGroupBox* BuildCabin();
  QGroupBox* BuildSeating();
  QGroupBox* BuildCargo(const char* name, int tag, int first, int count);
  QGroupBox* BuildFuel();
  QGroupBox* BuildEquipment();
  QWidget* BuildResults();
  void BuildMenu();
  void LocalizeForm();
  void LoadSeatPictures();
  void ListLayouts();
  void ListLanguages();
  void LoadLayout(const std::string& path);
  void ClearLayout();
  void RefreshSeats();
  void Message(QMessageBox::Icon icon, const QString& title, const QString& text);
  QString Translate(const QString& text) const;

  Environment env_;
  std::unique_ptr<Settings> settings_;
  Language language_;
  QString aircraftPath_;
  int showScheme_ = 1;
  int emptyWeight_ = 0;
  int tripFuel_ = 0;   // set by the fuel calculation
  int totalFuel_ = 0;  // set by the fuel calculation
  bool activated_ = false;
  TLoadModel model_;
  SeatPictures pictures_;
  std::vector<LayoutEntry> layouts_;
  std::vector<SeatWidget*> seats_;

  QGroupBox* grpbxCompartment_ = nullptr;
  QLabel* imgCompartment_ = nullptr;
  QComboBox* cmbCompartment_ = nullptr;
  std::array<SpinEditGauge*, 7> segCargo_{};
  std::array<SpinEditGauge*, 6> segFuel_{};
  QListWidget* chlstbxEquipment_ = nullptr;
  QLineEdit* edtEmptyWeight_ = nullptr;
  QLineEdit* edtEmptyMac_ = nullptr;
  QLineEdit* edtLimitTakeoffWeight_ = nullptr;
  QLineEdit* edtLandingWeight_ = nullptr;
  QLineEdit* edtTakeoffWeight_ = nullptr;
  QLineEdit* edtLimitLoadWeight_ = nullptr;
  QLineEdit* edtMaxLoadWeight_ = nullptr;
  QLineEdit* edtCurrentLoadWeight_ = nullptr;
  QLineEdit* edtMacWithoutFuel_ = nullptr;
  QLineEdit* edtMacWithFuel_ = nullptr;
  QLineEdit* edtMacLanding_ = nullptr;
  QMenu* languageMenu_ = nullptr;
  QAction* showSchemeAction_ = nullptr;
};

}  // namespace loadsheet
