/*
 * Shows a load sheet as a scrollable picture with edit fields laid over it, fills those fields
 * once when first shown, and prints or saves the composed result. The constructor builds the menu
 * and calls BuildSheet, which makes one field per field place and one label per pictogram place,
 * in order. FormShow then fills the fields from FillLoadSheet, and LoadPictograms loads pictures
 * into the labels by that same index. RenderLoadScheme draws field texts and pictograms onto the
 * blank sheet, and both PrintSheet and SaveSheet work from its image. Clock, dialogs and messages
 * come through the SheetEnvironment, each used only when set.
 */
#include "load_scheme_dialog.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImageWriter>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <set>

#include "files.h"
#include "load_sheet_form.h"
#include "messages.h"
#include "right_just_edit.h"
#include "whole_file.h"

namespace loadsheet {

namespace {

// The window's scrolled client area.
constexpr QSize kClientSize(818, 512);
// Margins the print dialog starts with: the sheet, printed at a whole multiple of its 96 dpi,
// fits an A4 or letter page within them.
constexpr double kPrintMarginMm = 4.0;
// Passed to QImageWriter on its 0 to 100 scale, for JPEG only.
constexpr int kJpegQuality = 90;
// Typed fields show on screen on a pale ground; the rendered sheet is white.
const QColor kUserFieldColor("#fff8dc");

// Looks up the message for key, filling in details, and converts the result for Qt.
QString Text(MessageKey key, std::initializer_list<std::string_view> details = {}) {
  return QString::fromStdString(Message(key, details));
}

// Courier when installed; otherwise the monospace hint lets Qt pick another fixed-width face, so
// texts keep even columns at 16 pixels.
QFont FieldFont() {
  QFont font("Courier");
  font.setPixelSize(16);
  font.setStyleHint(QFont::Monospace);
  return font;
}

// A pictogram is shown transparent: its bottom-left pixel's colour lets the sheet through.
QPixmap TransparentPicture(const QImage& image) {
  QPixmap picture = QPixmap::fromImage(image);
  // MaskInColor hides every pixel equal to that corner colour, so a pictogram whose ground is a
  // single colour lets the sheet show through it.
  picture.setMask(
      picture.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
  return picture;
}

}  // namespace

// The environment for real use: the system clock, modal message boxes, a save dialog and the
// printer dialog.
SheetEnvironment SheetEnvironment::Default(QString programFolder) {
  SheetEnvironment env;
  env.programFolder = std::move(programFolder);
  env.now = [] { return QDateTime::currentDateTime(); };
  env.showMessage = [](QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.exec();
  };
  env.chooseSaveFile = [](QWidget* parent) {
    QFileDialog dialog(parent, Text(MessageKey::kSaveSheetTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = {"jpg (*.jpg)", "png (*.png)", "bmp (*.bmp)"};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix("jpg");
    // Each filter's first three letters become the suffix added to a bare name: choosing "png
    // (*.png)" turns a typed "default" into "default.png".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(filter.left(3)); });
    dialog.selectFile("default");
    // An empty string means cancelled or nothing picked, which SaveToFileClick treats as nothing
    // to do.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  env.choosePrinter = [](QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // True only when the user accepts; the dialog writes the chosen settings into printer.
    return dialog.exec() == QDialog::Accepted;
  };
  return env;
}

LoadSchemeDialog::LoadSchemeDialog(LoadSheetSource source, SheetEnvironment environment,
                                   QWidget* parent)
    : QDialog(parent), source_(std::move(source)), env_(std::move(environment)) {
  auto* layout = new QVBoxLayout(this);
  // No margins, so the scroll area fills the window edge to edge and the size set below holds for
  // it.
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menu = new QMenuBar(this);
  QAction* print = menu->addAction(Text(MessageKey::kSheetPrintItem));
  print->setObjectName("Print");
  connect(print, &QAction::triggered, this, &LoadSchemeDialog::PrintClick);
  QAction* save = menu->addAction(Text(MessageKey::kSheetSaveItem));
  save->setObjectName("SaveToFile");
  connect(save, &QAction::triggered, this, &LoadSchemeDialog::SaveToFileClick);
  layout->setMenuBar(menu);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  layout->addWidget(scroll_);
  BuildSheet();
  // The menu bar's height is added so the scrolled area itself gets kClientSize: a 24-pixel menu
  // makes the window 536 pixels high.
  resize(kClientSize.width(), kClientSize.height() + menu->sizeHint().height());
}

LoadSchemeDialog::~LoadSchemeDialog() = default;

void LoadSchemeDialog::BuildSheet() {
  sheet_ = DrawBlankSheet();
  // The panel stays without a parent until the scroll area takes it at the end; its fixed sheet
  // size makes scrolling cover the whole sheet.
  auto* panel = new QWidget;
  panel->setFixedSize(kSheetSize);
  auto* picture = new QLabel(panel);
  picture->setObjectName("imgLoadScheme");
  picture->setGeometry(QRect(QPoint(0, 0), kSheetSize));
  picture->setPixmap(QPixmap::fromImage(sheet_));

  const QFont font = FieldFont();
  for (const SheetFieldPlace& place : SheetFieldPlaces()) {
    auto* field = new RightJustEdit(panel);
    field->setObjectName(place.name);
    field->setFrame(false);
    field->setFont(font);
    field->setGeometry(place.x, place.y, place.width, kSheetFieldHeight);
    // Only user fields take typing; the others are filled by FormShow.
    field->setReadOnly(!place.userField);
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, place.userField ? kUserFieldColor : QColor(Qt::white));
    colours.setColor(QPalette::Text, Qt::black);
    field->setPalette(colours);
    // fields_ keeps creation order for rendering and fieldsByName_ the lookup by object name; both
    // point to widgets the panel owns.
    fields_.push_back(field);
    fieldsByName_[place.name] = field;
  }
  for (const PictogramPlace& place : PictogramPlaces()) {
    auto* label = new QLabel(panel);
    label->setObjectName(place.name);
    label->setGeometry(QRect(QPoint(place.x, place.y), kPictogramSize));
    // One entry per place in the same order, so LoadPictograms can index pictograms_ by a place's
    // position; the image stays null until loaded.
    pictograms_.push_back({label, QImage()});
  }
  // What the user types into the first part shows in the second.
  Echo("edtAirportDeparture1", "edtAirportDeparture2");
  Echo("edtFlightNumber1", "edtFlightNumber2");
  Echo("edtFlightTime1", "edtFlightTime2");
  Echo("edtAirportDestination1", "edtAirportDestination2");
  scroll_->setWidget(panel);
}

// Copies every change of from's text into to, text set by code included, so filling the first part
// also fills the second.
void LoadSchemeDialog::Echo(const char* from, const char* to) {
  QLineEdit* target = Field(to);
  connect(Field(from), &QLineEdit::textChanged, target, &QLineEdit::setText);
}

// Answers nullptr for a name no field has.
QLineEdit* LoadSchemeDialog::Field(const QString& name) const {
  auto found = fieldsByName_.find(name);
  return found == fieldsByName_.end() ? nullptr : found->second;
}

// A linear search by label name; nullptr when none matches.
QLabel* LoadSchemeDialog::Pictogram(const QString& name) const {
  for (const PlacedPictogram& pictogram : pictograms_) {
    if (pictogram.label->objectName() == name) return pictogram.label;
  }
  return nullptr;
}

void LoadSchemeDialog::ShowMessage(QMessageBox::Icon icon, const QString& title,
                                   const QString& text) {
  // Does nothing when the environment has no message function.
  if (env_.showMessage) env_.showMessage(icon, title, text);
}

void LoadSchemeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring and filling happen on the first show only; a dialog hidden and shown again keeps what
  // the user typed.
  if (shown_) return;
  shown_ = true;
  if (QScreen* display = screen()) {
    // Puts the window's centre on the centre of the screen's free area.
    move(display->availableGeometry().center() - rect().center());
  }
  FormShow();
}

void LoadSchemeDialog::FormShow() {
  // Falls back to the system clock when the environment gives none.
  const QDateTime now = env_.now ? env_.now() : QDateTime::currentDateTime();
  // The stamps are taken when the form shows, not at construction, and reach FillLoadSheet through
  // source_.
  source_.dateTime = now.toString("dd.MM.yy hh:mm:ss").toStdString();
  source_.date = now.toString("dd.MM").toStdString();
  for (const auto& [name, text] : FillLoadSheet(source_)) {
    // Names FillLoadSheet answers that match no field are skipped.
    if (QLineEdit* field = Field(QString::fromStdString(name))) {
      field->setText(QString::fromStdString(text));
      // Shows the start of a text longer than its field.
      field->setCursorPosition(0);
    }
  }
  LoadPictograms();
}

void LoadSchemeDialog::LoadPictograms() {
  // The set drops a path already reported while the list keeps first-seen order, so a picture used
  // in two places is named once.
  std::set<QString> missing;
  QStringList missingInOrder;
  const std::vector<PictogramPlace>& places = PictogramPlaces();
  for (size_t i = 0; i < places.size(); ++i) {
    const QString path =
        QString::fromStdString(ResolvePath(env_.programFolder.toStdString(), places[i].file));
    QImage image(path);
    PlacedPictogram& pictogram = pictograms_[i];
    if (image.isNull()) {
      // A failed load clears any earlier picture, so RenderLoadScheme skips this place.
      pictogram.image = QImage();
      pictogram.label->clear();
      if (missing.insert(path).second) missingInOrder << path;
      continue;
    }
    pictogram.image = image.convertToFormat(QImage::Format_RGB32);
    pictogram.label->setPixmap(TransparentPicture(pictogram.image));
  }
  // The sheet shows and renders without the pictures that are missing.
  if (!missingInOrder.isEmpty()) {
    ShowMessage(QMessageBox::Warning, Text(MessageKey::kErrorTitle),
                Text(MessageKey::kPictogramsMissing) + "\n" + missingInOrder.join("\n"));
  }
}

QImage LoadSchemeDialog::RenderLoadScheme() const {
  // A copy, so the blank sheet in sheet_ stays unchanged for later renders.
  QImage image = sheet_.convertToFormat(QImage::Format_RGB32);
  QPainter painter(&image);
  // Every field got FieldFont in BuildSheet, so this one's font stands for all of them.
  QFont font = Field("edtFlightNumber1")->font();
  font.setStyleStrategy(QFont::NoAntialias);  // black on white, as the sheet
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetrics metrics = painter.fontMetrics();
  for (const RightJustEdit* field : fields_) {
    // The field's box is cleared, and its text ends at the box's right edge.
    const QRect box = field->geometry();
    painter.fillRect(box, Qt::white);
    const QString text = field->text();
    if (text.isEmpty()) continue;
    // Clipped to the box so a text wider than it loses its left part instead of drawing over its
    // neighbours; clipping is dropped again before the next box.
    painter.setClipRect(box);
    // Right-aligned: a box at x 100, 80 wide, with a text 30 pixels wide, starts the text at 150
    // so it ends at 180.
    const int left = box.x() + box.width() - metrics.horizontalAdvance(text);
    painter.drawText(QPoint(left, box.y() + metrics.ascent()), text);
    painter.setClipping(false);
  }
  // A bitwise AND of picture and sheet: the pictogram's white leaves the sheet as it was.
  painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  for (const PlacedPictogram& pictogram : pictograms_) {
    // White, all bits set, ANDed with the sheet leaves the sheet; black gives black. The label's
    // panel position is also the sheet position.
    if (!pictogram.image.isNull()) painter.drawImage(pictogram.label->pos(), pictogram.image);
  }
  painter.end();
  return image;
}

void LoadSchemeDialog::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  // Set before the dialog so it opens with these margins.
  printer.setPageMargins(QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
                         QPageLayout::Millimeter);
  // Nothing is printed when there is no chooser or the user cancels.
  if (!env_.choosePrinter || !env_.choosePrinter(printer, this)) return;
  PrintSheet(printer);
}

QRect LoadSchemeDialog::PrintSheet(QPrinter& printer) {
  // Rendered before the printer is opened.
  const QImage image = RenderLoadScheme();
  QPainter painter;
  if (!painter.begin(&printer)) {
    ShowMessage(QMessageBox::Critical, Text(MessageKey::kErrorTitle),
                Text(MessageKey::kSheetNotPrinted));
    // An empty rectangle on failure; on success the area printed, in printer pixels.
    return QRect();
  }
  // A whole multiple of the sheet's pixels on each axis, so that its lines stay even.
  const QRect target(0, 0, PrintScale(printer.logicalDpiX()) * image.width(),
                     PrintScale(printer.logicalDpiY()) * image.height());
  painter.drawImage(target, image);
  if (!painter.end()) {
    ShowMessage(QMessageBox::Critical, Text(MessageKey::kErrorTitle),
                Text(MessageKey::kSheetNotPrinted));
    return QRect();
  }
  return target;
}

void LoadSchemeDialog::SaveToFileClick() {
  if (!env_.chooseSaveFile) return;
  const QString path = env_.chooseSaveFile(this);
  if (path.isEmpty()) return;
  SaveSheet(path);
}

bool LoadSchemeDialog::SaveSheet(const QString& path) {
  // The format comes from the file name, not from the filter the dialog showed.
  const SheetFormat format = SheetFormatForName(path.toStdString());
  const QImage rendered = RenderLoadScheme();
  // The sheet is black and white: a one-bit picture where the format has one, grey levels in
  // JPEG, which has none.
  const QImage image =
      format == SheetFormat::kJpeg
          ? rendered.convertToFormat(QImage::Format_Grayscale8)
          : rendered.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
  // Encoded into memory first, so an encoding failure leaves any existing file untouched and the
  // bytes can then be written in one piece.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, SheetFormatName(format));
  if (format == SheetFormat::kJpeg) writer.setQuality(kJpegQuality);
  if (!writer.write(image)) {
    ShowMessage(QMessageBox::Critical, Text(MessageKey::kErrorTitle),
                Text(MessageKey::kSheetNotSaved) + "\n" +
                    Text(MessageKey::kSheetNotEncoded, {SheetFormatName(format)}) + " " +
                    writer.errorString());
    return false;
  }
  std::string error;
  // WriteFileWhole writes a temporary file beside the target and renames it over, so a failed save
  // leaves the old file as it was.
  if (!WriteFileWhole(path.toStdString(), std::string_view(bytes.constData(), bytes.size()),
                      &error)) {
    ShowMessage(QMessageBox::Critical, Text(MessageKey::kErrorTitle),
                Text(MessageKey::kSheetNotSaved) + "\n" + QString::fromStdString(error));
    return false;
  }
  return true;
}

}  // namespace loadsheet
