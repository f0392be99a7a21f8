#include "main_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cstdlib>

#include "about_dialog.h"
#include "aircraft_file.h"
#include "balance.h"
#include "files.h"
#include "layout.h"
#include "spin_edit_gauge.h"
#include "text.h"

namespace loadsheet {

namespace {

constexpr const char* kWindowCaption = "Skarnwerk Trimora Vk730M";
constexpr const char* kNotAvailable = "The fuel calculator is not available in this version.";
constexpr int kCabinLeft = 10;  // the cabin picture's place in its group box
constexpr int kCabinTop = 22;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// Long figures show their beginning.
void SetField(QLineEdit* edit, const std::string& text) {
  edit->setText(QString::fromStdString(text));
  edit->setCursorPosition(0);
}

template <typename W>
W* Tagged(W* widget, int tag) {
  widget->setProperty("tag", tag);
  return widget;
}

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setReadOnly(true);
  edit->setFixedWidth(130);
  return edit;
}

// A picture of an occupied seat is drawn transparent: its bottom-left pixel's colour is the
// see-through colour.
QPixmap LoadSeatPicture(const QString& path, bool transparent) {
  QImage image(path);
  if (image.isNull()) return {};
  QPixmap picture = QPixmap::fromImage(image);
  if (transparent) {
    picture.setMask(
        picture.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
  }
  return picture;
}

}  // namespace

Environment Environment::Default(QString programFolder) {
  Environment env;
  env.programFolder = std::move(programFolder);
  env.chooseAircraftFile = [](const QString& title) {
    return QFileDialog::getOpenFileName(nullptr, title, QString(), "aircraft.cfg (aircraft.cfg)");
  };
  env.showMessage = [](QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.exec();
  };
  env.random = [] { return std::rand(); };
  return env;
}

std::unique_ptr<MainWindow> MainWindow::Create(Environment env) {
  auto settings = std::make_unique<Settings>((env.programFolder + "/config.cfg").toStdString());
  QString path = FromStd(settings->AircraftCfg());
  std::optional<AircraftWeights> weights;
  while (!weights) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
      path = env.chooseAircraftFile("Aircraft.cfg (Vk730M)");
      if (path.isEmpty() || !QFileInfo(path).isFile()) return nullptr;
      std::string error;
      if (!settings->SetAircraftCfg(path.toStdString(), &error)) {
        env.showMessage(QMessageBox::Warning, "Warning",
                        "The settings could not be saved.\n" + FromStd(error));
      }
    }
    AircraftWeightsResult result = ReadAircraftWeights(path.toStdString());
    if (result.weights) {
      weights = result.weights;
    } else {
      env.showMessage(QMessageBox::Warning, "Error",
                      FromStd(result.error) + "\n\nPlease choose another aircraft file.");
      path.clear();
    }
  }
  return std::unique_ptr<MainWindow>(new MainWindow(std::move(env), std::move(settings), path,
                                                    weights->emptyWeightKg, weights->emptyCgMac));
}

MainWindow::MainWindow(Environment environment, std::unique_ptr<Settings> settings,
                       QString aircraftPath, int emptyWeight, double emptyCgMac)
    : env_(std::move(environment)),
      settings_(std::move(settings)),
      aircraftPath_(std::move(aircraftPath)),
      emptyWeight_(emptyWeight) {
  setWindowTitle(kWindowCaption);
  showScheme_ = settings_->ShowScheme();
  BuildWindow();
  BuildMenu();
  showSchemeAction_->setChecked(showScheme_ != 0);
  SetField(edtEmptyMac_, FormatGeneral(emptyCgMac, 15));
  edtEmptyWeight_->setText(QString::number(emptyWeight_));
  LocalizeForm();
  LoadSeatPictures();
  ListLayouts();
  ListLanguages();
  setFixedSize(sizeHint());
}

MainWindow::~MainWindow() = default;

void MainWindow::Message(QMessageBox::Icon icon, const QString& title, const QString& text) {
  if (env_.showMessage) env_.showMessage(icon, title, text);
}

QString MainWindow::Translate(const QString& text) const {
  return FromStd(language_.TranslateText(text.toStdString()));
}

// ---- window construction ----

void MainWindow::BuildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  auto* top = new QHBoxLayout;
  top->addWidget(BuildCabin());
  top->addWidget(BuildSeating());
  layout->addLayout(top);

  auto* middle = new QHBoxLayout;
  middle->addWidget(BuildCargo("grpbxFrontCargo", 106, 0, 4));
  middle->addWidget(BuildCargo("grpbxMiddleCargo", 107, 4, 3));
  middle->addWidget(BuildFuel());
  middle->addWidget(BuildEquipment(), 1);
  layout->addLayout(middle);

  layout->addWidget(BuildResults());
  setCentralWidget(central);
}

QGroupBox* MainWindow::BuildCabin() {
  grpbxCompartment_ = Tagged(Named(new QGroupBox(this), "grpbxCompartment"), 108);
  grpbxCompartment_->setFixedSize(780, 182);
  imgCompartment_ = Named(new QLabel(grpbxCompartment_), "imgCompartment");
  imgCompartment_->setGeometry(kCabinLeft, kCabinTop, 760, 150);
  return grpbxCompartment_;
}

QGroupBox* MainWindow::BuildSeating() {
  auto* box = Tagged(Named(new QGroupBox(this), "grpbxSeating"), 118);
  auto* layout = new QGridLayout(box);
  cmbCompartment_ = Named(new QComboBox(box), "cmbCompartment");
  cmbCompartment_->setVisible(false);
  cmbCompartment_->setMinimumWidth(190);
  connect(cmbCompartment_, &QComboBox::activated, this, &MainWindow::SelectLayout);
  layout->addWidget(cmbCompartment_, 0, 0, 1, 5);
  const char* captions[] = {"0%", "25%", "50%", "75%", "100%"};
  const QuickFill fills[] = {QuickFill::kEmpty, QuickFill::kQuarter, QuickFill::kHalf,
                             QuickFill::kThreeQuarters, QuickFill::kFull};
  for (int i = 0; i < 5; ++i) {
    auto* button = new QPushButton(captions[i], box);
    button->setObjectName(QString("btnRandom%1").arg(i + 1));
    button->setFixedWidth(44);
    connect(button, &QPushButton::clicked, this, [this, fill = fills[i]] { QuickFillClick(fill); });
    layout->addWidget(button, 1 + i / 3, i % 3);
  }
  layout->setRowStretch(3, 1);
  return box;
}

QGroupBox* MainWindow::BuildCargo(const char* name, int tag, int first, int count) {
  auto* box = Tagged(Named(new QGroupBox(this), name), tag);
  auto* layout = new QHBoxLayout(box);
  layout->setAlignment(Qt::AlignTop);
  for (int i = first; i < first + count; ++i) {
    auto* spin = new SpinEditGauge(box);
    spin->setObjectName(QString("segCargo%1").arg(i));
    spin->setProperty("index", i);
    spin->setFixedWidth(64);
    spin->SetGaugeKind(GaugeKind::kVerticalBar);
    spin->SetGaugeHeight(70);
    spin->SetGaugeBackColor(palette().color(QPalette::Button));
    spin->SetGaugeForeColor(QColor("#b8b8b8"));
    connect(spin, &SpinEditGauge::ValueChanged, this, [this, i](int value) {
      model_.SetHoldMass(i, value);
      Recalculate();
    });
    segCargo_[i] = spin;
    layout->addWidget(spin);
  }
  return box;
}

QGroupBox* MainWindow::BuildFuel() {
  auto* box = Tagged(Named(new QGroupBox(this), "grpbxFuel"), 101);
  auto* layout = new QGridLayout(box);
  // Shown as on the aircraft: 3 left, 2 left, 1, 4, 2 right, 3 right.
  struct Tank {
    int index;
    int tag;
  };
  const Tank tanks[] = {{2, 104}, {1, 103}, {0, 102}, {3, 105}, {4, 112}, {5, 113}};
  for (int column = 0; column < 6; ++column) {
    const Tank& tank = tanks[column];
    auto* label = Tagged(new QLabel(box), tank.tag);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 0, column);
    auto* spin = new SpinEditGauge(box);
    spin->setObjectName(QString("segFuel%1").arg(tank.index));
    spin->setProperty("index", tank.index);
    spin->setFixedWidth(64);
    spin->SetGaugeKind(GaugeKind::kVerticalBar);
    spin->SetGaugeHeight(70);
    spin->SetGaugeBackColor(palette().color(QPalette::Button));
    spin->SetGaugeForeColor(QColor("#3d7fd9"));
    connect(spin, &SpinEditGauge::ValueChanged, this, [this, index = tank.index](int value) {
      model_.SetTankMass(index, value);
      Recalculate();
    });
    segFuel_[tank.index] = spin;
    layout->addWidget(spin, 1, column);
  }

  // Inputs and outputs of the fuel calculation.
  auto* digitsOnly = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box);
  auto* distance = Named(new QLineEdit(box), "edtFlightDistance");
  distance->setValidator(digitsOnly);
  auto* level = Named(new QComboBox(box), "cmbFlightLevel");
  level->addItems({"9100", "9600", "10100", "10600", "11100", "11600"});
  auto* spare = Named(new QLineEdit(box), "edtSpareDistance");
  spare->setValidator(digitsOnly);
  layout->addWidget(Tagged(new QLabel(box), 109), 2, 0, 1, 2);
  layout->addWidget(distance, 3, 0, 1, 2);
  layout->addWidget(Tagged(new QLabel(box), 110), 2, 2, 1, 2);
  layout->addWidget(level, 3, 2, 1, 2);
  layout->addWidget(Tagged(new QLabel(box), 111), 2, 4, 1, 2);
  layout->addWidget(spare, 3, 4, 1, 2);
  layout->addWidget(Tagged(new QLabel(box), 114), 4, 0, 1, 2);
  layout->addWidget(ReadOnlyEdit("edtFlightFuel", box), 5, 0, 1, 2);
  layout->addWidget(Tagged(new QLabel(box), 115), 4, 2, 1, 2);
  layout->addWidget(ReadOnlyEdit("edtSpareFuel", box), 5, 2, 1, 2);
  layout->addWidget(Tagged(new QLabel(box), 116), 4, 4, 1, 2);
  layout->addWidget(ReadOnlyEdit("edtFuelTotal", box), 5, 4, 1, 2);
  auto* calculate = Tagged(Named(new QPushButton(box), "btnCalculateFuel"), 117);
  calculate->setEnabled(false);
  calculate->setToolTip(kNotAvailable);
  layout->addWidget(calculate, 6, 0, 1, 6);
  return box;
}

QGroupBox* MainWindow::BuildEquipment() {
  auto* box = Tagged(Named(new QGroupBox(this), "grpbxEquipment"), 100);
  auto* layout = new QVBoxLayout(box);
  chlstbxEquipment_ = Named(new QListWidget(box), "chlstbxEquipment");
  chlstbxEquipment_->setMinimumWidth(150);
  connect(chlstbxEquipment_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    model_.SetEquipmentChecked(chlstbxEquipment_->row(item), item->checkState() == Qt::Checked);
    Recalculate();
  });
  layout->addWidget(chlstbxEquipment_);
  return box;
}

QWidget* MainWindow::BuildResults() {
  auto* panel = new QWidget(this);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto group = [&](const char* name, int tag) {
    auto* box = Tagged(Named(new QGroupBox(panel), name), tag);
    box->setLayout(new QGridLayout);
    layout->addWidget(box);
    return static_cast<QGridLayout*>(box->layout());
  };
  auto row = [](QGridLayout* grid, int tag, QLineEdit* edit) {
    int r = grid->rowCount();
    grid->addWidget(Tagged(new QLabel(edit->parentWidget()), tag), r, 0);
    grid->addWidget(edit, r, 1);
    return edit;
  };

  QGridLayout* weights = group("grpbxWeights", 130);
  QWidget* box = weights->parentWidget();
  edtLimitTakeoffWeight_ = row(weights, 134, ReadOnlyEdit("edtLimitTakeoffWeight", box));
  edtTakeoffWeight_ = row(weights, 136, ReadOnlyEdit("edtTakeoffWeight", box));
  edtLandingWeight_ = row(weights, 135, ReadOnlyEdit("edtLandingWeight", box));

  QGridLayout* load = group("grpbxCommercialLoad", 131);
  box = load->parentWidget();
  edtLimitLoadWeight_ = row(load, 137, ReadOnlyEdit("edtLimitLoadWeight", box));
  edtMaxLoadWeight_ = row(load, 138, ReadOnlyEdit("edtMaxLoadWeight", box));
  edtCurrentLoadWeight_ = row(load, 139, ReadOnlyEdit("edtCurrentLoadWeight", box));

  QGridLayout* mac = group("grpbxMac", 132);
  box = mac->parentWidget();
  edtMacWithoutFuel_ = row(mac, 140, ReadOnlyEdit("edtMacWithoutFuel", box));
  edtMacWithFuel_ = row(mac, 141, ReadOnlyEdit("edtMacWithFuel", box));
  edtMacLanding_ = row(mac, 142, ReadOnlyEdit("edtMacLanding", box));

  QGridLayout* time = group("grpbxFlightTime", 133);
  box = time->parentWidget();
  QLineEdit* hours = row(time, 143, ReadOnlyEdit("edtHours", box));
  QLineEdit* minutes = row(time, 144, ReadOnlyEdit("edtMinutes", box));
  hours->setFixedWidth(50);
  minutes->setFixedWidth(50);

  auto* aircraft = new QGridLayout;
  edtEmptyWeight_ = ReadOnlyEdit("edtEmptyWeight", panel);
  edtEmptyMac_ = Named(new QLineEdit(panel), "edtEmptyMac");
  edtEmptyMac_->setFixedWidth(130);
  aircraft->addWidget(Tagged(new QLabel(panel), 119), 0, 0);
  aircraft->addWidget(edtEmptyWeight_, 0, 1);
  aircraft->addWidget(Tagged(new QLabel(panel), 120), 1, 0);
  aircraft->addWidget(edtEmptyMac_, 1, 1);
  auto* write = Tagged(Named(new QPushButton(panel), "btnWriteAircraftCfg"), 123);
  connect(write, &QPushButton::clicked, this, &MainWindow::WriteAircraftCfgClick);
  aircraft->addWidget(write, 2, 0, 1, 2);
  layout->addLayout(aircraft);
  return panel;
}

void MainWindow::BuildMenu() {
  QMenu* file = menuBar()->addMenu("File");
  file->menuAction()->setVisible(false);
  QMenu* options = menuBar()->addMenu("Options");
  languageMenu_ = options->addMenu("Change language");
  showSchemeAction_ = options->addAction("Show scheme");
  showSchemeAction_->setObjectName("S1");
  showSchemeAction_->setCheckable(true);
  showSchemeAction_->setToolTip(
      "Show the load sheet after writing the aircraft file (the load sheet is not available "
      "in this version).");
  connect(showSchemeAction_, &QAction::toggled, this,
          [this](bool checked) { showScheme_ = checked ? 1 : 0; });
  QAction* about = menuBar()->addAction("About");
  about->setObjectName("mitAbout");
  connect(about, &QAction::triggered, this, [this] {
    AboutDialog dialog(this);
    dialog.exec();
  });
}

// ---- start-up ----

void MainWindow::LocalizeForm() {
  language_ = Language::Open(env_.programFolder.toStdString(), settings_->LngFile());
  for (QWidget* widget : findChildren<QWidget*>()) {
    int tag = widget->property("tag").toInt();
    if (tag == 0) continue;
    QString caption = FromStd(language_.Caption(tag));
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      box->setTitle(caption);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      label->setText(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(caption);
    }
  }
}

void MainWindow::LoadSeatPictures() {
  struct Picture {
    const char* path;
    bool transparent;
    QPixmap* target;
  };
  const Picture pictures[] = {
      {"\\img\\EcoSeatEmpty.bmp", false, &pictures_.economyEmpty},
      {"\\img\\EcoSeatLoad.bmp", true, &pictures_.economyLoad},
      {"\\img\\BusSeatEmpty.bmp", false, &pictures_.businessEmpty},
      {"\\img\\BusSeatLoad.bmp", true, &pictures_.businessLoad},
  };
  QStringList missing;
  for (const Picture& picture : pictures) {
    QString path = FromStd(ResolvePath(env_.programFolder.toStdString(), picture.path));
    *picture.target = LoadSeatPicture(path, picture.transparent);
    if (picture.target->isNull()) missing << path;
  }
  if (!missing.isEmpty()) {
    Message(QMessageBox::Warning, "Error",
            "These seat pictures cannot be loaded; the seats are drawn as plain boxes:\n" +
                missing.join("\n"));
  }
}

void MainWindow::ListLayouts() {
  std::string folder = env_.programFolder.toStdString() + "/cfg";
  for (const std::string& name : ListFiles(folder, "cfg")) {
    std::optional<IniFile> file = IniFile::Load(folder + "/" + name, nullptr);
    QString title = file ? Translate(FromStd(ReadLayoutTitle(*file))) : QString();
    layouts_.push_back({title, "\\cfg\\" + name});
    cmbCompartment_->addItem(title);
  }
}

void MainWindow::ListLanguages() {
  std::string folder = env_.programFolder.toStdString() + "/lng";
  for (const std::string& name : ListFiles(folder, "lng")) {
    QString title = FromStd(ReadLanguageTitle(folder + "/" + name));
    QAction* item = languageMenu_->addAction(title);
    connect(item, &QAction::triggered, this, [this, title] { LanguageItemClick(title); });
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The stored layout is loaded once, when the window first shows; later activations (after
  // the about box, for instance) keep the user's cabin.
  if (activated_) return;
  activated_ = true;
  int index = settings_->LastCfg();
  if (index < 0 || index >= cmbCompartment_->count()) index = 0;
  if (cmbCompartment_->count() > 0) {
    cmbCompartment_->setCurrentIndex(index);
    SelectLayout(index);
  }
  cmbCompartment_->setVisible(true);
  Recalculate();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  std::string error;
  if (!settings_->SetLastCfg(cmbCompartment_->currentIndex(), &error) ||
      !settings_->SetShowScheme(showScheme_, &error)) {
    Message(QMessageBox::Warning, "Warning", "The settings could not be saved.\n" + FromStd(error));
  }
  event->accept();
}

// ---- layouts and seats ----

void MainWindow::SelectLayout(int index) {
  if (index < 0 || static_cast<size_t>(index) >= layouts_.size()) return;
  for (SpinEditGauge* spin : segCargo_) spin->SetValue(0);
  {
    QSignalBlocker block(chlstbxEquipment_);
    chlstbxEquipment_->clear();
  }
  LoadLayout(layouts_[index].path);
  Recalculate();
}

void MainWindow::ClearLayout() {
  for (SeatWidget* seat : seats_) delete seat;
  seats_.clear();
  model_ = TLoadModel();
}

void MainWindow::LoadLayout(const std::string& path) {
  ClearLayout();
  const std::string folder = env_.programFolder.toStdString();
  LayoutResult result = ReadLayoutFile(ResolvePath(folder, path), [this](const std::string& text) {
    return language_.TranslateText(text);
  });
  if (result.layout) {
    model_ = std::move(result.layout->model);
  } else {
    Message(QMessageBox::Warning, "Error",
            FromStd(result.error) + "\n\nThe layout cannot be used.");
  }

  QPixmap cabin;
  if (result.layout) {
    QString picturePath = FromStd(ResolvePath(folder, result.layout->imagePath));
    cabin.load(picturePath);
    if (cabin.isNull()) {
      Message(QMessageBox::Warning, "Error",
              "The cabin picture \"" + picturePath + "\" cannot be loaded.");
    }
  }
  imgCompartment_->setPixmap(cabin);

  const QString hint = Translate("#150");
  for (size_t r = 0; r < model_.rows.size(); ++r) {
    const TSeatRow& row = model_.rows[r];
    for (size_t s = 0; s < row.seats.size(); ++s) {
      auto* seat = new SeatWidget(static_cast<int>(r), static_cast<int>(s), row.business,
                                  &pictures_, grpbxCompartment_);
      seat->move(row.seats[s].x, row.seats[s].y + imgCompartment_->y());
      seat->setToolTip(hint + " " + QString::number(r + 1));
      connect(seat, &SeatWidget::Pressed, this, &MainWindow::SeatMouseDown);
      seat->show();
      seats_.push_back(seat);
    }
  }

  for (size_t i = 0; i < segCargo_.size(); ++i) {
    segCargo_[i]->SetMaximum(i < model_.holds.size() ? model_.holds[i].capacity : 0);
    segCargo_[i]->SetValue(segCargo_[i]->Value());
  }
  // The fuel on board stays when the cabin changes: the new tanks take the spin edits' values,
  // clamped to their capacities.
  for (size_t i = 0; i < segFuel_.size(); ++i) {
    segFuel_[i]->SetMaximum(i < model_.tanks.size() ? model_.tanks[i].capacity : 0);
    segFuel_[i]->SetValue(segFuel_[i]->Value());
  }

  QSignalBlocker block(chlstbxEquipment_);
  for (const TEquipmentItem& item : model_.equipment) {
    auto* entry = new QListWidgetItem(FromStd(item.name), chlstbxEquipment_);
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    if (item.enabled) flags |= Qt::ItemIsEnabled;
    entry->setFlags(flags);
    entry->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
  }
}

void MainWindow::RefreshSeats() {
  for (SeatWidget* widget : seats_) {
    const TSeatRow& row = model_.rows[widget->Row()];
    widget->SetOccupied(row.seats[widget->Seat()].occupied);
  }
}

void MainWindow::SeatMouseDown(int row, int seat, Qt::MouseButton button) {
  if (!model_.SeatMouseDown(row, seat,
                            button == Qt::RightButton ? SeatButton::kRight : SeatButton::kLeft)) {
    return;
  }
  RefreshSeats();
  Recalculate();
}

void MainWindow::QuickFillClick(QuickFill fill) {
  model_.ApplyQuickFill(fill, env_.random);
  RefreshSeats();
  Recalculate();
}

// ---- results and files ----

void MainWindow::Recalculate() {
  std::optional<double> emptyCg = ParseEmptyMac(edtEmptyMac_->text().toStdString());
  if (!emptyCg) {
    Message(QMessageBox::Warning, "Error",
            "\"" + edtEmptyMac_->text() + "\" is not a valid centre of gravity.");
    return;
  }
  WeightFigures figures =
      loadsheet::Recalculate(model_, emptyWeight_, *emptyCg, tripFuel_, totalFuel_);
  SetField(edtLimitTakeoffWeight_, figures.limitTakeoffWeight);
  SetField(edtLimitLoadWeight_, figures.limitLoadWeight);
  SetField(edtCurrentLoadWeight_, figures.currentLoadWeight);
  SetField(edtTakeoffWeight_, figures.takeoffWeight);
  SetField(edtLandingWeight_, figures.landingWeight);
  SetField(edtMaxLoadWeight_, figures.maxLoadWeight);
  SetField(edtMacWithoutFuel_, figures.macWithoutFuel);
  SetField(edtMacWithFuel_, figures.macWithFuel);
  SetField(edtMacLanding_, figures.macLanding);
}

void MainWindow::WriteAircraftCfgClick() {
  WriteResult result = WriteAircraftCfg(model_, aircraftPath_.toStdString());
  if (!result.ok) {
    Message(QMessageBox::Critical, "Error",
            "The aircraft file was not written; it stays as it was.\n" + FromStd(result.error));
    return;
  }
  if (showScheme_ == 1) {
    Message(QMessageBox::Information, kWindowCaption,
            "The payload was written to \"" + aircraftPath_ +
                "\".\nThe load sheet is not available in this version.");
  }
}

void MainWindow::LanguageItemClick(const QString& title) {
  if (!IsPlainFileName(title.toStdString())) {
    Message(QMessageBox::Warning, "Warning",
            "The language \"" + title + "\" cannot be chosen: its title is not a file name.");
    return;
  }
  std::string error;
  if (!settings_->SetLngFile(title.toStdString() + ".lng", &error)) {
    Message(QMessageBox::Warning, "Warning", "The settings could not be saved.\n" + FromStd(error));
    return;
  }
  Message(QMessageBox::Warning, "Warning",
          "You must close application and run again to apply this settings!");
}

}  // namespace loadsheet
