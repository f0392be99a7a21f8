#include "main_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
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
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "about_dialog.h"
#include "aircraft_file.h"
#include "balance.h"
#include "files.h"
#include "fuel_calculator.h"
#include "load_scheme_dialog.h"
#include "spin_edit_gauge.h"
#include "text.h"

namespace loadsheet {

namespace {

constexpr const char* kWindowCaption = "Skarnwerk Trimora Vk730M";
// The language of a program that has not been told one: the shipped English file.
constexpr const char* kDefaultLanguageFile = "English.lng";
constexpr int kCabinLeft = 10;  // the cabin picture's place in its group box
constexpr int kCabinTop = 22;
constexpr int kSpinWidth = 58;
constexpr int kGaugeHeight = 50;
constexpr int kQuickFillWidth = 56;
// Widths of the result fields, as texts in the field's font: a mass of up to eight characters
// and a centre of gravity with 15 significant digits.
constexpr const char* kWeightSample = "00000000";
constexpr const char* kCgSample = "-00.0000000000000";
// Room a window manager's frame takes around the window (title bar and borders), so that the
// whole window fits the screen's free area, not only its contents.
constexpr int kFrameWidth = 12;
constexpr int kFrameHeight = 40;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

QString Text(MessageKey key, std::initializer_list<std::string_view> details = {}) {
  return FromStd(Message(key, details));
}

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

// A field wide enough for the sample text in its own font, with room for its frame.
void FitWidth(QLineEdit* edit, const QString& sample) {
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(sample) + 14);
}
void FitWidth(QLineEdit* edit, const char* sample) { FitWidth(edit, QString::fromUtf8(sample)); }

// A result the program computes: Tab passes it by (the user types nothing there), a click still
// gives it the focus so that its figure can be selected and copied.
QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent, const char* sample = kWeightSample) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);
  FitWidth(edit, sample);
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

// The language the program speaks: the chosen file, or English until one is chosen.
Language OpenLanguage(const QString& programFolder, const std::string& lngFile) {
  return Language::Open(programFolder.toStdString(),
                        lngFile.empty() ? std::string(kDefaultLanguageFile) : lngFile);
}

}  // namespace

Environment Environment::Default(QString programFolder) {
  Environment env;
  env.programFolder = std::move(programFolder);
  env.chooseAircraftFile = [](const QString& title, const QString& folder) {
    return QFileDialog::getOpenFileName(nullptr, title, folder, "aircraft.cfg (aircraft.cfg)");
  };
  env.showMessage = [](QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.exec();
  };
  env.random = [] { return std::rand(); };
  env.runDialog = [](QDialog& dialog) { dialog.exec(); };
  SheetEnvironment sheet = SheetEnvironment::Default(env.programFolder);
  env.now = sheet.now;
  env.chooseSaveFile = sheet.chooseSaveFile;
  env.choosePrinter = sheet.choosePrinter;
  return env;
}

std::unique_ptr<MainWindow> MainWindow::Create(Environment env) {
  const std::string programFolder = env.programFolder.toStdString();
  auto settings = std::make_unique<Settings>(programFolder + "/config.cfg");
  // The language speaks from the first message on, the start-up's included.
  Language language = OpenLanguage(env.programFolder, settings->LngFile());
  SetMessageLookup([language](int key) { return language.Text(std::to_string(key)); });

  QString path = FromStd(settings->AircraftCfg());
  std::optional<AircraftWeights> weights;
  while (!weights) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
      QString folder = FromStd(AircraftFolderHint(path.toStdString(), programFolder));
      path = env.chooseAircraftFile("Aircraft.cfg (Vk730M)", folder);
      if (path.isEmpty() || !QFileInfo(path).isFile()) return nullptr;
      std::string error;
      if (!settings->SetAircraftCfg(path.toStdString(), &error)) {
        env.showMessage(QMessageBox::Warning, Text(MessageKey::kWarningTitle),
                        Text(MessageKey::kSettingsNotSaved) + "\n" + FromStd(error));
      }
    }
    AircraftWeightsResult result = ReadAircraftWeights(path.toStdString());
    if (result.weights) {
      weights = result.weights;
    } else {
      env.showMessage(QMessageBox::Warning, Text(MessageKey::kErrorTitle),
                      FromStd(result.error) + "\n\n" + Text(MessageKey::kChooseAnotherAircraft));
      path.clear();
    }
  }
  return std::unique_ptr<MainWindow>(new MainWindow(std::move(env), std::move(settings),
                                                    std::move(language), path,
                                                    weights->emptyWeightKg, weights->emptyCgMac));
}

MainWindow::MainWindow(Environment environment, std::unique_ptr<Settings> settings,
                       Language language, QString aircraftPath, int emptyWeight, double emptyCgMac)
    : env_(std::move(environment)),
      settings_(std::move(settings)),
      language_(std::move(language)),
      aircraftPath_(std::move(aircraftPath)),
      emptyWeight_(emptyWeight) {
  setWindowTitle(kWindowCaption);
  showScheme_ = settings_->ShowScheme();
  BuildWindow();
  BuildMenu();
  showSchemeAction_->setChecked(showScheme_ != 0);
  // Plain decimals, so that the field reads back what it shows, however small the figure.
  SetField(edtEmptyMac_, FormatPlain(emptyCgMac, 15));
  edtEmptyWeight_->setText(QString::number(emptyWeight_));
  connect(edtEmptyMac_, &QLineEdit::textChanged, this, [this] { Recalculate(); });
  connect(edtEmptyMac_, &QLineEdit::editingFinished, this, &MainWindow::EmptyMacEdited);
  LocalizeForm();
  LoadSeatPictures();
  ListLayouts();
  ListLanguages();
}

MainWindow::~MainWindow() = default;

void MainWindow::ShowMessage(QMessageBox::Icon icon, const QString& title, const QString& text) {
  if (env_.showMessage) env_.showMessage(icon, title, text);
}

QString MainWindow::Translate(const QString& text) const {
  return FromStd(language_.TranslateText(text.toStdString()));
}

// ---- window construction ----

// Four bands, narrow enough for a 1024 x 768 screen: the cabin with the seating controls; the
// cargo holds, the equipment and the aircraft's own figures; the fuel tanks with the fuel
// calculation; the weights, limits and centres of gravity.
void MainWindow::BuildWindow() {
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);

  auto* cabin = new QHBoxLayout;
  cabin->addWidget(BuildCabin(), 0, Qt::AlignTop);
  cabin->addWidget(BuildSeating());
  layout->addLayout(cabin);

  auto* load = new QHBoxLayout;
  load->addWidget(BuildCargo("grpbxFrontCargo", 106, 0, 4));
  load->addWidget(BuildCargo("grpbxMiddleCargo", 107, 4, 3));
  load->addWidget(BuildEquipment(), 1);
  load->addWidget(BuildAircraft());
  layout->addLayout(load);

  layout->addWidget(BuildFuel());
  layout->addWidget(BuildResults());
  layout->addStretch(1);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(content);
  setCentralWidget(scroll_);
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
  layout->setContentsMargins(6, 6, 6, 6);
  cmbCompartment_ = Named(new QComboBox(box), "cmbCompartment");
  cmbCompartment_->setVisible(false);
  // Hidden until the first activation, it still has its room in the window's size.
  QSizePolicy chooserPolicy = cmbCompartment_->sizePolicy();
  chooserPolicy.setRetainSizeWhenHidden(true);
  cmbCompartment_->setSizePolicy(chooserPolicy);
  // Wide enough for the longest layout title.
  cmbCompartment_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(cmbCompartment_, &QComboBox::activated, this, &MainWindow::SelectLayout);
  // A title longer than the chooser shows whole in its tooltip.
  connect(cmbCompartment_, &QComboBox::currentTextChanged, cmbCompartment_, &QComboBox::setToolTip);
  // The chooser spans the three columns of fixed buttons and a fourth that takes what the
  // longest title needs beyond them.
  layout->addWidget(cmbCompartment_, 0, 0, 1, 4);
  layout->setColumnStretch(3, 1);
  const char* captions[] = {"0%", "25%", "50%", "75%", "100%"};
  const QuickFill fills[] = {QuickFill::kEmpty, QuickFill::kQuarter, QuickFill::kHalf,
                             QuickFill::kThreeQuarters, QuickFill::kFull};
  for (int i = 0; i < 5; ++i) {
    auto* button = new QPushButton(captions[i], box);
    button->setObjectName(QString("btnRandom%1").arg(i + 1));
    button->setFixedWidth(kQuickFillWidth);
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
    spin->setFixedWidth(kSpinWidth);
    spin->SetGaugeKind(GaugeKind::kVerticalBar);
    spin->SetGaugeHeight(kGaugeHeight);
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
  auto* layout = new QHBoxLayout(box);
  auto* tanksGrid = new QGridLayout;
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
    tanksGrid->addWidget(label, 0, column);
    auto* spin = new SpinEditGauge(box);
    spin->setObjectName(QString("segFuel%1").arg(tank.index));
    spin->setProperty("index", tank.index);
    spin->setFixedWidth(kSpinWidth + 8);
    spin->SetGaugeKind(GaugeKind::kVerticalBar);
    spin->SetGaugeHeight(kGaugeHeight);
    spin->SetGaugeBackColor(palette().color(QPalette::Button));
    spin->SetGaugeForeColor(QColor("#3d7fd9"));
    connect(spin, &SpinEditGauge::ValueChanged, this, [this, index = tank.index](int value) {
      model_.SetTankMass(index, value);
      Recalculate();
    });
    segFuel_[tank.index] = spin;
    tanksGrid->addWidget(spin, 1, column, Qt::AlignHCenter);
  }
  tanksGrid->setRowStretch(2, 1);
  layout->addLayout(tanksGrid);
  layout->addSpacing(8);

  // Inputs and outputs of the fuel calculation, side by side.
  auto* calculation = new QGridLayout;
  auto* digitsOnly = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box);
  auto* distance = Named(new QLineEdit(box), "edtFlightDistance");
  distance->setValidator(digitsOnly);
  FitWidth(distance, kWeightSample);
  edtFlightDistance_ = distance;
  // The level is chosen from the list; until then it is empty.
  auto* level = Named(new QComboBox(box), "cmbFlightLevel");
  level->addItems({"9100", "9600", "10100", "10600", "11100", "11600"});
  level->setCurrentIndex(-1);
  cmbFlightLevel_ = level;
  auto* spare = Named(new QLineEdit(box), "edtSpareDistance");
  spare->setValidator(digitsOnly);
  FitWidth(spare, kWeightSample);
  edtSpareDistance_ = spare;
  calculation->addWidget(Tagged(new QLabel(box), 109), 0, 0);
  calculation->addWidget(distance, 0, 1);
  calculation->addWidget(Tagged(new QLabel(box), 110), 1, 0);
  calculation->addWidget(level, 1, 1);
  calculation->addWidget(Tagged(new QLabel(box), 111), 2, 0);
  calculation->addWidget(spare, 2, 1);
  calculation->setColumnMinimumWidth(2, 8);
  edtFlightFuel_ = ReadOnlyEdit("edtFlightFuel", box);
  edtSpareFuel_ = ReadOnlyEdit("edtSpareFuel", box);
  edtFuelTotal_ = ReadOnlyEdit("edtFuelTotal", box);
  calculation->addWidget(Tagged(new QLabel(box), 114), 0, 3);
  calculation->addWidget(edtFlightFuel_, 0, 4);
  calculation->addWidget(Tagged(new QLabel(box), 115), 1, 3);
  calculation->addWidget(edtSpareFuel_, 1, 4);
  calculation->addWidget(Tagged(new QLabel(box), 116), 2, 3);
  calculation->addWidget(edtFuelTotal_, 2, 4);
  auto* calculate = Tagged(Named(new QPushButton(box), "btnCalculateFuel"), 117);
  connect(calculate, &QPushButton::clicked, this, &MainWindow::CalculateFuelClick);
  calculation->addWidget(calculate, 3, 0, 1, 5);
  calculation->setRowStretch(4, 1);
  layout->addLayout(calculation);
  layout->addStretch(1);
  return box;
}

QGroupBox* MainWindow::BuildEquipment() {
  auto* box = Tagged(Named(new QGroupBox(this), "grpbxEquipment"), 100);
  auto* layout = new QVBoxLayout(box);
  chlstbxEquipment_ = Named(new QListWidget(box), "chlstbxEquipment");
  chlstbxEquipment_->setMinimumWidth(140);
  chlstbxEquipment_->setMaximumHeight(110);
  // As wide as the names of the layout's equipment ask (not Qt's fixed default for lists), so
  // that the window fits a 1024 x 768 screen; a wider window gives the list the room it spares.
  chlstbxEquipment_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  connect(chlstbxEquipment_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    model_.SetEquipmentChecked(chlstbxEquipment_->row(item), item->checkState() == Qt::Checked);
    Recalculate();
  });
  layout->addWidget(chlstbxEquipment_);
  return box;
}

// The aircraft's own figures and the button that writes the payload into its file.
QWidget* MainWindow::BuildAircraft() {
  auto* panel = new QWidget(this);
  auto* aircraft = new QGridLayout(panel);
  aircraft->setContentsMargins(4, 12, 0, 0);
  edtEmptyWeight_ = ReadOnlyEdit("edtEmptyWeight", panel);
  edtEmptyMac_ = Named(new QLineEdit(panel), "edtEmptyMac");
  FitWidth(edtEmptyMac_, kCgSample);
  aircraft->addWidget(Tagged(new QLabel(panel), 119), 0, 0);
  aircraft->addWidget(edtEmptyWeight_, 0, 1);
  aircraft->addWidget(Tagged(new QLabel(panel), 120), 1, 0);
  aircraft->addWidget(edtEmptyMac_, 1, 1);
  auto* write = Tagged(Named(new QPushButton(panel), "btnWriteAircraftCfg"), 123);
  connect(write, &QPushButton::clicked, this, &MainWindow::WriteAircraftCfgClick);
  aircraft->addWidget(write, 2, 0, 1, 2);
  aircraft->setRowStretch(3, 1);
  return panel;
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
  // The remaining load may be the overload word, in the window's language.
  const QString overload = FromStd(TextOr(kOverloadKey, kOverloadText));
  if (edtMaxLoadWeight_->fontMetrics().horizontalAdvance(overload) >
      edtMaxLoadWeight_->fontMetrics().horizontalAdvance(kWeightSample)) {
    FitWidth(edtMaxLoadWeight_, overload);
  }
  edtCurrentLoadWeight_ = row(load, 139, ReadOnlyEdit("edtCurrentLoadWeight", box));

  QGridLayout* mac = group("grpbxMac", 132);
  box = mac->parentWidget();
  edtMacWithoutFuel_ = row(mac, 140, ReadOnlyEdit("edtMacWithoutFuel", box, kCgSample));
  edtMacWithFuel_ = row(mac, 141, ReadOnlyEdit("edtMacWithFuel", box, kCgSample));
  edtMacLanding_ = row(mac, 142, ReadOnlyEdit("edtMacLanding", box, kCgSample));

  QGridLayout* time = group("grpbxFlightTime", 133);
  box = time->parentWidget();
  edtHours_ = row(time, 143, ReadOnlyEdit("edtHours", box, "0000"));
  edtMinutes_ = row(time, 144, ReadOnlyEdit("edtMinutes", box, "0000"));
  time->setRowStretch(time->rowCount(), 1);
  return panel;
}

void MainWindow::BuildMenu() {
  QMenu* file = menuBar()->addMenu(Text(MessageKey::kMenuFile));
  file->menuAction()->setVisible(false);
  QMenu* options = menuBar()->addMenu(Text(MessageKey::kMenuOptions));
  languageMenu_ = options->addMenu(Text(MessageKey::kMenuChangeLanguage));
  showSchemeAction_ = options->addAction(Text(MessageKey::kMenuShowScheme));
  showSchemeAction_->setObjectName("S1");
  showSchemeAction_->setCheckable(true);
  showSchemeAction_->setToolTip(Text(MessageKey::kShowSchemeHint));
  connect(showSchemeAction_, &QAction::toggled, this,
          [this](bool checked) { showScheme_ = checked ? 1 : 0; });
  QAction* about = menuBar()->addAction(Text(MessageKey::kMenuAbout));
  about->setObjectName("mitAbout");
  connect(about, &QAction::triggered, this, &MainWindow::AboutClick);
}

// The window opens as large as its contents ask for, measured once the cabin layout is loaded
// (its seats, holds, tanks and equipment, and every caption, change what the contents need),
// but no larger than the screen's free area with the window manager's frame; centred on the
// screen. The user may resize it; the contents scroll when the window is smaller than they are.
void MainWindow::FitToScreen() {
  QWidget* content = scroll_->widget();
  // The layouts' size hints are cached and, nested, not all renewed when a widget in them
  // changes: measured from scratch.
  content->layout()->invalidate();
  content->layout()->activate();
  naturalSize_ = content->sizeHint() + QSize(0, menuBar()->sizeHint().height());
  QRect area(QPoint(0, 0), naturalSize_ + QSize(kFrameWidth, kFrameHeight));
  if (QScreen* display = screen()) area = display->availableGeometry();
  const QSize size = naturalSize_.boundedTo(area.size() - QSize(kFrameWidth, kFrameHeight));
  setMinimumSize(std::min(size.width(), 320), std::min(size.height(), 240));
  // The frame centred on the free area, the window inside it: its borders of kFrameWidth / 2 and
  // the title bar above.
  const QPoint frame = area.topLeft() + QPoint(area.width() - size.width() - kFrameWidth,
                                               area.height() - size.height() - kFrameHeight) /
                                            2;
  setGeometry(QRect(frame + QPoint(kFrameWidth / 2, kFrameHeight - kFrameWidth / 2), size));
}

// ---- start-up ----

void MainWindow::LocalizeForm() {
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
    ShowMessage(QMessageBox::Warning, Text(MessageKey::kErrorTitle),
                Text(MessageKey::kSeatPicturesMissing) + "\n" + missing.join("\n"));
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
  // The chooser is as wide as its longest title needs: the text, the room the style's frame and
  // arrow take around the text field, and the pixel the label keeps on each side.
  int widest = 0;
  for (const LayoutEntry& entry : layouts_) {
    widest = std::max(widest, cmbCompartment_->fontMetrics().horizontalAdvance(entry.title));
  }
  QStyleOptionComboBox option;
  option.initFrom(cmbCompartment_);
  option.rect = QRect(0, 0, 200, cmbCompartment_->sizeHint().height());
  option.frame = true;
  const QRect field = cmbCompartment_->style()->subControlRect(
      QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, cmbCompartment_);
  cmbCompartment_->setMinimumWidth(widest + option.rect.width() - field.width() + 4);
  // The list shows the titles whole, as the chooser does.
  cmbCompartment_->view()->setMinimumWidth(cmbCompartment_->view()->sizeHintForColumn(0) + 8);
}

void MainWindow::ListLanguages() {
  std::string folder = env_.programFolder.toStdString() + "/lng";
  for (const std::string& name : ListFiles(folder, "lng")) {
    QString title = FromStd(ReadLanguageTitle(folder + "/" + name));
    QAction* item = languageMenu_->addAction(title);
    connect(item, &QAction::triggered, this, [this, title] { LanguageItemClick(title); });
  }
}

// The window is activated when it first shows, and only then: the program's own windows (the
// about box, the load sheet), message boxes, file dialogs, a switch to another program and back,
// or the window shown again after hiding keep the user's cabin, holds and fuel.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (activated_) return;
  activated_ = true;
  FormActivate();
  FitToScreen();
}

void MainWindow::FormActivate() {
  RecalculationBatch batch(this);
  int index = settings_->LastCfg();
  if (index < 0 || index >= cmbCompartment_->count()) index = 0;
  if (cmbCompartment_->count() > 0) {
    cmbCompartment_->setCurrentIndex(index);
    SelectLayout(index);
  }
  cmbCompartment_->setVisible(true);
}

void MainWindow::RunModal(QDialog& dialog) {
  if (env_.runDialog) {
    env_.runDialog(dialog);
  } else {
    dialog.exec();
  }
}

void MainWindow::AboutClick() {
  AboutDialog dialog(this);
  RunModal(dialog);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  std::string error;
  if (!settings_->SetLastCfg(cmbCompartment_->currentIndex(), &error) ||
      !settings_->SetShowScheme(showScheme_, &error)) {
    ShowMessage(QMessageBox::Warning, Text(MessageKey::kWarningTitle),
                Text(MessageKey::kSettingsNotSaved) + "\n" + FromStd(error));
  }
  event->accept();
}

// ---- layouts and seats ----

void MainWindow::SelectLayout(int index) {
  if (index < 0 || static_cast<size_t>(index) >= layouts_.size()) return;
  RecalculationBatch batch(this);
  const std::string folder = env_.programFolder.toStdString();
  LayoutResult result =
      ReadLayoutFile(ResolvePath(folder, layouts_[index].path),
                     [this](const std::string& text) { return language_.TranslateText(text); });
  if (!result.layout) {
    ShowMessage(QMessageBox::Warning, Text(MessageKey::kErrorTitle),
                FromStd(result.error) + "\n\n" + Text(MessageKey::kLayoutNotUsed));
    if (layoutIndex_ >= 0) {
      // The cabin, holds, tanks and equipment in use stay as they are, and so does the chooser.
      cmbCompartment_->setCurrentIndex(layoutIndex_);
    } else {
      ClearLayout();
    }
    return;
  }
  for (SpinEditGauge* spin : segCargo_) spin->SetValue(0);
  {
    QSignalBlocker block(chlstbxEquipment_);
    chlstbxEquipment_->clear();
  }
  ApplyLayout(std::move(*result.layout));
  layoutIndex_ = index;
}

void MainWindow::ClearLayout() {
  for (SeatWidget* seat : seats_) delete seat;
  seats_.clear();
  model_ = TLoadModel();
  imgCompartment_->setPixmap(QPixmap());
  QSignalBlocker block(chlstbxEquipment_);
  chlstbxEquipment_->clear();
  for (SpinEditGauge* spin : segCargo_) spin->SetMaximum(0);
  for (SpinEditGauge* spin : segFuel_) spin->SetMaximum(0);
  for (SpinEditGauge* spin : segCargo_) spin->SetValue(spin->Value());
  for (SpinEditGauge* spin : segFuel_) spin->SetValue(spin->Value());
}

void MainWindow::ApplyLayout(Layout layout) {
  for (SeatWidget* seat : seats_) delete seat;
  seats_.clear();
  model_ = std::move(layout.model);

  const std::string folder = env_.programFolder.toStdString();
  QPixmap cabin;
  QString picturePath = FromStd(ResolvePath(folder, layout.imagePath));
  cabin.load(picturePath);
  if (cabin.isNull()) {
    ShowMessage(QMessageBox::Warning, Text(MessageKey::kErrorTitle),
                Text(MessageKey::kCabinPictureMissing, {picturePath.toStdString()}));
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

bool MainWindow::Recalculate() {
  if (batchDepth_ > 0) return true;  // the batch recomputes when it ends
  std::optional<double> emptyCg = ParseEmptyMac(edtEmptyMac_->text().toStdString());
  // The fuel on board is what the tanks hold, whether the calculator filled them or the user
  // typed it.
  const int fuel = TotalFuel();
  WeightFigures figures =
      loadsheet::Recalculate(model_, emptyWeight_, emptyCg.value_or(0.0), tripFuel_, fuel);
  SetField(edtFuelTotal_, fuel == 0 ? std::string() : std::to_string(fuel));
  SetField(edtLimitTakeoffWeight_, figures.limitTakeoffWeight);
  SetField(edtLimitLoadWeight_, figures.limitLoadWeight);
  SetField(edtCurrentLoadWeight_, figures.currentLoadWeight);
  SetField(edtTakeoffWeight_, figures.takeoffWeight);
  SetField(edtLandingWeight_, figures.landingWeight);
  SetField(edtMaxLoadWeight_, figures.maxLoadWeight);
  // Centres of gravity computed from a figure that is not one would mislead: none are shown.
  SetField(edtMacWithoutFuel_, emptyCg ? figures.macWithoutFuel : std::string());
  SetField(edtMacWithFuel_, emptyCg ? figures.macWithFuel : std::string());
  SetField(edtMacLanding_, emptyCg ? figures.macLanding : std::string());
  MarkEmptyMac(emptyCg.has_value());
  return emptyCg.has_value();
}

void MainWindow::MarkEmptyMac(bool valid) {
  if (edtEmptyMac_->property("invalid").toBool() == !valid) return;
  edtEmptyMac_->setProperty("invalid", !valid);
  QPalette colours = palette();
  if (!valid) colours.setColor(QPalette::Base, QColor("#f8d0cc"));
  edtEmptyMac_->setPalette(colours);
  edtEmptyMac_->setToolTip(
      valid ? QString() : Text(MessageKey::kEmptyCgInvalid, {edtEmptyMac_->text().toStdString()}));
}

// Typing recomputes at each change and only marks a text that is not a number; the message
// comes when the user leaves the field or presses Enter.
void MainWindow::EmptyMacEdited() {
  if (Recalculate()) {
    reportedEmptyMac_.clear();
    return;
  }
  // Once per text: leaving the field again (to the message box, for one) says nothing new.
  if (edtEmptyMac_->text() == reportedEmptyMac_) return;
  reportedEmptyMac_ = edtEmptyMac_->text();
  ShowMessage(QMessageBox::Warning, Text(MessageKey::kErrorTitle),
              Text(MessageKey::kEmptyCgInvalid, {edtEmptyMac_->text().toStdString()}));
}

void MainWindow::WriteAircraftCfgClick() {
  // Without a layout there is no load to write: a station made of nothing would replace the
  // aircraft's payload.
  if (layoutIndex_ < 0) {
    ShowMessage(QMessageBox::Warning, Text(MessageKey::kErrorTitle),
                Text(MessageKey::kNoLayoutNothingWritten));
    return;
  }
  WriteResult result = WriteAircraftCfg(model_, aircraftPath_.toStdString());
  if (!result.ok) {
    ShowMessage(QMessageBox::Critical, Text(MessageKey::kErrorTitle),
                Text(MessageKey::kAircraftNotWritten) + "\n" + FromStd(result.error));
    return;
  }
  // The load sheet that follows shows what was written; without it the write is confirmed.
  if (showScheme_ == 1) {
    ShowLoadScheme();
    return;
  }
  ShowMessage(QMessageBox::Information, kWindowCaption,
              Text(MessageKey::kPayloadWritten, {aircraftPath_.toStdString()}));
}

void MainWindow::ShowLoadScheme() {
  SheetEnvironment sheet;
  sheet.programFolder = env_.programFolder;
  sheet.now = env_.now;
  sheet.showMessage = env_.showMessage;
  sheet.chooseSaveFile = env_.chooseSaveFile;
  sheet.choosePrinter = env_.choosePrinter;
  LoadSchemeDialog dialog(SheetSource(), std::move(sheet), this);
  dialog.setWindowTitle(Translate("#800"));
  // The sheet shows the load just written into the aircraft file. The window is not activated
  // when it closes (activation loads the stored layout afresh with an empty cabin and empty
  // holds): it keeps that load, so that it never shows another one than the file holds, and one
  // passenger more needs one click, not the whole load entered again.
  RunModal(dialog);
}

LoadSheetSource MainWindow::SheetSource() const {
  LoadSheetSource source;
  for (size_t i = 0; i < segCargo_.size(); ++i) {
    source.cargoTexts[i] = segCargo_[i]->Edit()->text().toStdString();
    source.cargoValues[i] = segCargo_[i]->Value();
  }
  source.numberSeat = model_.numberSeat;
  source.occupiedSeats = model_.OccupiedSeats();
  const std::optional<double> emptyCg = ParseEmptyMac(edtEmptyMac_->text().toStdString());
  const BalanceResult balance =
      CalculateBalance(model_, emptyWeight_, emptyCg.value_or(0.0), tripFuel_);
  source.pilotsNumber = balance.pilotsNumber;
  source.pilotsMass = balance.pilotsMass;
  source.serviceNumber = balance.serviceNumber;
  source.serviceMass = balance.serviceMass;
  source.foodMass = balance.foodMass;
  // Undefined, or computed from an empty-weight centre of gravity that is no number: empty, as
  // the window's own centres of gravity are then.
  source.macWithFuelWithoutPassengers =
      emptyCg ? FormatCg(balance.cgWithFuelWithoutPassengers) : std::string();
  auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
  source.currentLoadWeight = text(edtCurrentLoadWeight_);
  source.limitLoadWeight = text(edtLimitLoadWeight_);
  source.landingWeight = text(edtLandingWeight_);
  source.takeoffWeight = text(edtTakeoffWeight_);
  source.emptyWeight = text(edtEmptyWeight_);
  source.fuelTotal = text(edtFuelTotal_);
  source.flightFuel = text(edtFlightFuel_);
  source.limitTakeoffWeight = text(edtLimitTakeoffWeight_);
  source.emptyMac = text(edtEmptyMac_);
  source.macWithoutFuel = text(edtMacWithoutFuel_);
  source.macWithFuel = text(edtMacWithFuel_);
  source.macLanding = text(edtMacLanding_);
  return source;
}

// ---- fuel ----

int MainWindow::TotalFuel() const {
  int64_t fuel = 0;
  for (const TLoadItem& tank : model_.tanks) fuel += tank.mass;
  return static_cast<int>(std::min<int64_t>(fuel, std::numeric_limits<int>::max()));
}

namespace {

// The calculator's inputs in the C locale; a text that does not convert counts as 0.
double InputFigure(const QString& text) {
  bool ok = false;
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok && std::isfinite(value) ? value : 0.0;
}

}  // namespace

void MainWindow::CalculateFuelClick() {
  const FuelResult result = CalculateFuel(InputFigure(edtFlightDistance_->text()),
                                          InputFigure(cmbFlightLevel_->currentText()),
                                          InputFigure(edtSpareDistance_->text()));
  if (!result.plan) {
    ShowMessage(QMessageBox::Critical, "Error",
                Translate("#" + QString::number(result.failedCheckKey)));
    return;
  }
  const FuelPlan& plan = *result.plan;
  SetField(edtFlightFuel_, std::to_string(plan.tripFuel));
  SetField(edtSpareFuel_, std::to_string(plan.reserveFuel));
  SetField(edtHours_, std::to_string(plan.hours));
  SetField(edtMinutes_, std::to_string(plan.minutes));
  FillTanks(plan.tripFuel, plan.totalFuel);
}

bool MainWindow::FillTanks(int tripFuel, int totalFuel) {
  // More than the tanks take: the plan shows, but nothing is loaded, and the kept trip fuel
  // stays that of the fuel in the tanks.
  if (totalFuel > kMaxTotalFuel) {
    ShowMessage(QMessageBox::Critical, "Error",
                Translate("#" + QString::number(kTotalFuelCheckKey)));
    return false;
  }
  RecalculationBatch batch(this);
  tripFuel_ = tripFuel;
  TankFigures capacities{};
  for (size_t i = 0; i < segFuel_.size(); ++i) {
    capacities[i] = segFuel_[i]->Maximum();
    segFuel_[i]->SetValue(0);
  }
  // Each spin edit clamps its share to the tank's capacity and hands it to the model.
  const TankFigures shares = DistributeFuel(totalFuel, capacities);
  for (size_t i = 0; i < segFuel_.size(); ++i) segFuel_[i]->SetValue(shares[i]);
  return true;
}

void MainWindow::LanguageItemClick(const QString& title) {
  if (!IsPlainFileName(title.toStdString())) {
    ShowMessage(QMessageBox::Warning, Text(MessageKey::kWarningTitle),
                Text(MessageKey::kLanguageNotFileName, {title.toStdString()}));
    return;
  }
  std::string error;
  if (!settings_->SetLngFile(title.toStdString() + ".lng", &error)) {
    ShowMessage(QMessageBox::Warning, Text(MessageKey::kWarningTitle),
                Text(MessageKey::kSettingsNotSaved) + "\n" + FromStd(error));
    return;
  }
  ShowMessage(QMessageBox::Warning, "Warning",
              "You must close application and run again to apply this settings!");
}

}  // namespace loadsheet
