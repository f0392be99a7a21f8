// The folder chooser: a folder tree, hidden folders included, with a path that can also be typed,
// for picking either one of the export folders (stored relative to the simulator folder) or the
// simulator folder itself.
#pragma once

#include <QDialog>
#include <memory>

class QAbstractFileIconProvider;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace plotwise {

struct AppState;
class Prompter;

enum class FolderTarget { kVk730, kRm48, kPz33, kK58, kSimulator };

class FolderChooser : public QDialog {
  Q_OBJECT
 public:
  FolderChooser(AppState& state, Prompter& prompter, FolderTarget target,
                QWidget* parent = nullptr);
  ~FolderChooser() override;

  // Selects a folder in the tree, as a click does.
  void SelectFolder(const QString& path);
  QString SelectedPath() const;

  // OK: stores the selected or typed folder for the target; a folder that does not exist, or one
  // outside the simulator folder for the folders kept below it, is refused with a message and
  // the chooser stays open. Returns whether it was stored.
  bool ConfirmSelection();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadLanguage();
  QString* TargetFolder() const;
  void Cancel();

  AppState& state_;
  Prompter& prompter_;
  FolderTarget target_;
  std::unique_ptr<QAbstractFileIconProvider> icons_;
  QFileSystemModel* model_;
  QTreeView* shell1_;
  QLineEdit* edit1_;
  QPushButton* bOk_;
  QPushButton* bCancel_;
  QPushButton* bCd_;
  bool followChosen_ = true;  // the tree keeps the chosen folder in view until the user moves
};

}  // namespace plotwise
