// The load planner's main window: the cabin with its seats, the layout chooser and quick
// fills, cargo and fuel spin edits with the fuel calculator, the equipment list, the weights,
// limits and centres of gravity, and the button that writes the payload into the aircraft file
// and opens the load sheet.
#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "language.h"
#include "layout.h"
#include "load_model.h"
#include "load_sheet.h"
#include "messages.h"
#include "seat_widget.h"
#include "settings.h"

class QAction;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace loadsheet {

class SpinEditGauge;

// What the window asks of the user and the system; tests replace the dialogs.
struct Environment {
  QString programFolder;
  // Runs the open dialog once, starting in `folder` (the simulator's aircraft folder when one is
  // known, else empty); an empty text when the user cancels.
  std::function<QString(const QString& title, const QString& folder)> chooseAircraftFile;
  std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)>
      showMessage;
  RandomSource random;
  // The program's own windows (the about box, the load sheet) run modally through this.
  std::function<void(QDialog& dialog)> runDialog;
  // For the load sheet: the clock, the save dialog (the chosen path, empty when cancelled) and
  // the print dialog (true when confirmed).
  std::function<QDateTime()> now;
  std::function<QString(QWidget* parent)> chooseSaveFile;
  std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;

  // The real dialogs and clock, the program's folder and the C library's generator.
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
  // The trip fuel of the last fuel calculation that filled the tanks.
  int TripFuel() const { return tripFuel_; }
  // The fuel the tanks hold, as the calculator filled them or the user typed it.
  int TotalFuel() const;
  // The size the window's contents ask for once the layout has loaded; the window opens at it
  // unless the screen is smaller.
  QSize NaturalSize() const { return naturalSize_; }

  // The handlers of the window's controls, public for tests.
  void SelectLayout(int index);
  void SeatMouseDown(int row, int seat, Qt::MouseButton button);
  void QuickFillClick(QuickFill fill);
  // Recomputes the result fields. With an empty-weight centre of gravity that is no number, the
  // weights are still shown, the centres of gravity are left empty and the field is marked;
  // false then.
  bool Recalculate();
  void WriteAircraftCfgClick();
  void LanguageItemClick(const QString& title);
  void AboutClick();
  // The fuel calculator: checks the inputs, shows the plan and fills the tanks with its total.
  void CalculateFuelClick();
  // Keeps the trip fuel and spreads the total over the tanks, then recomputes. A total beyond
  // what the tanks take is refused with "#154": the tanks and the kept trip fuel stay.
  bool FillTanks(int tripFuel, int totalFuel);
  // What the load sheet takes from the window.
  LoadSheetSource SheetSource() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct LayoutEntry {
    QString title;
    std::string path;  // "\cfg\" + file name
  };

  MainWindow(Environment environment, std::unique_ptr<Settings> settings, Language language,
             QString aircraftPath, int emptyWeight, double emptyCgMac);

  // While one lives, changes of the controls recompute nothing; the last one to go recomputes
  // once, so that one user action gives one recomputation (and at most one message).
  class RecalculationBatch {
   public:
    explicit RecalculationBatch(MainWindow* window) : window_(window) { ++window_->batchDepth_; }
    ~RecalculationBatch() {
      if (--window_->batchDepth_ == 0) window_->Recalculate();
    }
    RecalculationBatch(const RecalculationBatch&) = delete;
    RecalculationBatch& operator=(const RecalculationBatch&) = delete;

   private:
    MainWindow* window_;
  };

  void BuildWindow();
  QGroupBox* BuildCabin();
  QGroupBox* BuildSeating();
  QGroupBox* BuildCargo(const char* name, int tag, int first, int count);
  QGroupBox* BuildFuel();
  QGroupBox* BuildEquipment();
  QWidget* BuildAircraft();
  QWidget* BuildResults();
  void BuildMenu();
  void FitToScreen();
  // The window's activation: the stored layout loads afresh and the results are recomputed.
  void FormActivate();
  // Runs one of the program's own windows modally. Its closing is no activation: the load stays.
  void RunModal(QDialog& dialog);
  void ShowLoadScheme();
  void EmptyMacEdited();
  void MarkEmptyMac(bool valid);
  void LocalizeForm();
  void LoadSeatPictures();
  void ListLayouts();
  void ListLanguages();
  void ApplyLayout(Layout layout);
  void ClearLayout();
  void RefreshSeats();
  void ShowMessage(QMessageBox::Icon icon, const QString& title, const QString& text);
  QString Translate(const QString& text) const;

  Environment env_;
  std::unique_ptr<Settings> settings_;
  Language language_;
  QString aircraftPath_;
  int showScheme_ = 1;
  int emptyWeight_ = 0;
  int tripFuel_ = 0;  // set by the fuel calculation
  bool activated_ = false;
  int batchDepth_ = 0;
  int layoutIndex_ = -1;      // the layout in use; -1 before the first one loads
  QString reportedEmptyMac_;  // the empty-CG text last reported as no number
  QSize naturalSize_;
  TLoadModel model_;
  SeatPictures pictures_;
  std::vector<LayoutEntry> layouts_;
  std::vector<SeatWidget*> seats_;

  QScrollArea* scroll_ = nullptr;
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
  QLineEdit* edtFlightDistance_ = nullptr;
  QComboBox* cmbFlightLevel_ = nullptr;
  QLineEdit* edtSpareDistance_ = nullptr;
  QLineEdit* edtFlightFuel_ = nullptr;
  QLineEdit* edtSpareFuel_ = nullptr;
  QLineEdit* edtFuelTotal_ = nullptr;
  QLineEdit* edtHours_ = nullptr;
  QLineEdit* edtMinutes_ = nullptr;
  QMenu* languageMenu_ = nullptr;
  QAction* showSchemeAction_ = nullptr;
};

}  // namespace loadsheet
