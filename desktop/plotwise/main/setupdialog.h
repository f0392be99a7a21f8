// The settings dialog: the language file and the export folders of the supported aircraft and
// of the K-58 set.
#pragma once

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace plotwise {

struct AppState;
class Prompter;
enum class FolderTarget;

class SetupDialog : public QDialog {
  Q_OBJECT
 public:
  // applyLanguage re-applies a newly chosen language to the forms of the whole run.
  SetupDialog(AppState& state, Prompter& prompter, std::function<void()> applyLanguage,
              QWidget* parent = nullptr);

  // The dialog's language loader.
  void LoadLanguage();
  // Prepares the pages from the current state, as showing the dialog does.
  void Prepare();
  // OK: takes the chosen language (storing and applying it only when it changed) and closes.
  void Confirm();

  QRadioButton* MainLanguageChoice() const { return useMain_; }
  QRadioButton* AdditionalLanguageChoice() const { return useAdd_; }
  QListWidget* LanguageFiles() const { return flb_; }
  QLineEdit* FolderField(int index) const { return folders_[index]; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ChooseFolder(FolderTarget target, int field);
  void ShowFolders();
  void FillLanguageFiles();

  AppState& state_;
  Prompter& prompter_;
  std::function<void()> applyLanguage_;
  QTabWidget* pages_;
  QGroupBox* rgLang_;
  QRadioButton* useMain_;
  QRadioButton* useAdd_;
  QListWidget* flb_;
  QGroupBox* naFrame_;
  QLabel* folderLabels_[3];
  QLabel* k58Label_;
  QLineEdit* folders_[4];
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace plotwise
