// The load and trim sheet: the blank sheet with its fields laid over it, filled from the main
// window when it shows; the user types the flight's identification fields. The sheet renders
// into a picture that is printed or saved.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "load_sheet.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;

namespace loadsheet {

class RightJustEdit;

// What the sheet asks of the user and the system; tests replace the dialogs and the clock.
struct SheetEnvironment {
  QString programFolder;
  std::function<QDateTime()> now;
  std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)>
      showMessage;
  // The save dialog: the chosen path, or an empty text when the user cancels.
  std::function<QString(QWidget* parent)> chooseSaveFile;
  // The print dialog over the printer: true when the user confirms.
  std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;

  // The real clock and dialogs; messages go to message boxes.
  static SheetEnvironment Default(QString programFolder);
};

class LoadSchemeDialog : public QDialog {
  Q_OBJECT
 public:
  // `source` holds the main window's figures; the dates come from the clock when the sheet shows.
  LoadSchemeDialog(LoadSheetSource source, SheetEnvironment environment, QWidget* parent = nullptr);
  ~LoadSchemeDialog() override;

  // The blank sheet, as drawn for this window.
  const QImage& BlankSheet() const { return sheet_; }
  QLineEdit* Field(const QString& name) const;
  QLabel* Pictogram(const QString& name) const;

  // A copy of the sheet with every field's text and every pictogram drawn on it.
  QImage RenderLoadScheme() const;

  // The menu's two items.
  void PrintClick();
  void SaveToFileClick();
  // Renders and prints on a printer that is set up: the rectangle the sheet took on the page, or
  // an empty one (with a message) when printing failed.
  QRect PrintSheet(QPrinter& printer);
  // Renders and writes the sheet to path whole, encoded by its suffix; false (with a message)
  // when it could not be written.
  bool SaveSheet(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildSheet();
  void FormShow();
  void LoadPictograms();
  void Echo(const char* from, const char* to);
  void ShowMessage(QMessageBox::Icon icon, const QString& title, const QString& text);

  LoadSheetSource source_;
  SheetEnvironment env_;
  bool shown_ = false;
  QImage sheet_;
  QScrollArea* scroll_ = nullptr;
  std::vector<RightJustEdit*> fields_;  // in the sheet's order
  std::map<QString, RightJustEdit*> fieldsByName_;
  struct PlacedPictogram {
    QLabel* label;
    QImage image;  // null when its file could not be loaded
  };
  std::vector<PlacedPictogram> pictograms_;
};

}  // namespace loadsheet
