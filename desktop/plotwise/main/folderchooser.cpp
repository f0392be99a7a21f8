/*
 * Shows a tree of folders next to an editable path line, and on OK turns the chosen path into the
 * setting for the target the dialog was made for. The tree's current item fills the line, but
 * ConfirmSelection reads only the line, so a typed path wins over the tree. The constructor
 * preselects a start folder from the settings. Model signals keep that folder centred until a
 * click, wheel turn or key press in the tree clears followChosen_. For every target but kSimulator
 * the stored value is the folder relative to fsPath, written through TargetFolder.
 */
#include "main/folderchooser.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "main/appstate.h"
#include "main/paths.h"
#include "main/prompter.h"

namespace plotwise {

// Icons and type names from the kind of entry alone. The stock provider reads a file's first
// bytes to tell its type, and a read of some files never returns (a kernel log under /proc, a
// pipe), which would stop the tree for good.
class EntryKindIcons : public QAbstractFileIconProvider {
 public:
  // The three icons come from the application style once, here; each lookup below only picks one
  // of them and never touches the file.
  EntryKindIcons()
      : folder_(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
        file_(QApplication::style()->standardIcon(QStyle::SP_FileIcon)),
        drive_(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon)) {}

  // Computer and Drive share the drive icon and File takes the file icon; every other kind
  // (desktop, trash, network, folder) shows as a folder.
  QIcon icon(IconType type) const override {
    switch (type) {
      case Computer:
      case Drive:
        return drive_;
      case File:
        return file_;
      default:
        return folder_;
    }
  }
  // Decided from the file information alone: a root shows as a drive, any other folder as a
  // folder, and the rest as a file.
  QIcon icon(const QFileInfo& info) const override {
    if (info.isRoot()) return drive_;
    return info.isDir() ? folder_ : file_;
  }
  // The type names are fixed English words, not read from the language file.
  QString type(const QFileInfo& info) const override {
    return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
  }

 private:
  QIcon folder_;
  QIcon file_;
  QIcon drive_;
};

FolderChooser::FolderChooser(AppState& state, Prompter& prompter, FolderTarget target,
                             QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), target_(target) {
  setObjectName("F_Shell");
  resize(420, 460);
  // icons_ is owned by the dialog and only lent to the model, which is why the destructor has to
  // get rid of the model first.
  icons_ = std::make_unique<EntryKindIcons>();
  model_ = new QFileSystemModel(this);
  model_->setIconProvider(icons_.get());
  // Hidden folders too: a simulator under wine lives below ~/.wine.
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | QDir::Hidden);
  // An empty root path makes the model list from the top of the file system, drives included, so
  // any folder can be reached.
  model_->setRootPath(QString());
  shell1_ = new QTreeView(this);
  shell1_->setObjectName("Shell1");
  shell1_->setModel(model_);
  // Only column 0, the name, stays visible; the model's size, type and date columns are hidden,
  // and so is the header.
  for (int column = 1; column < model_->columnCount(); ++column) shell1_->hideColumn(column);
  shell1_->header()->hide();
  // The path can also be typed.
  edit1_ = new QLineEdit(this);
  edit1_->setObjectName("Edit1");
  bOk_ = new QPushButton(this);
  bOk_->setObjectName("BOK");
  bOk_->setDefault(true);
  bCancel_ = new QPushButton(this);
  bCancel_->setObjectName("BCancel");
  bCd_ = new QPushButton(this);
  bCd_->setObjectName("BCD");
  bCd_->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bCd_);
  buttons->addStretch();
  buttons->addWidget(bOk_);
  buttons->addWidget(bCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(shell1_);
  layout->addWidget(edit1_);
  layout->addLayout(buttons);

  // Each move in the tree overwrites the path line with the new current folder, so text typed
  // before a click is lost.
  connect(shell1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { edit1_->setText(model_->filePath(current)); });
  // The tree fills in and sorts itself while it is shown, which pushes the chosen folder out of
  // sight: until the user moves in the tree, each change brings it back into view.
  auto keepChosenInView = [this] {
    // Acts only while followChosen_ still holds; an invalid current index, when no start folder
    // was found, leaves the view alone.
    if (followChosen_ && shell1_->currentIndex().isValid())
      shell1_->scrollTo(shell1_->currentIndex(), QAbstractItemView::PositionAtCenter);
  };
  // Loading a folder, inserting rows and re-sorting can each shift the chosen row, so all three
  // signals re-centre it.
  connect(model_, &QFileSystemModel::directoryLoaded, this, keepChosenInView);
  connect(model_, &QAbstractItemModel::rowsInserted, this, keepChosenInView);
  connect(model_, &QAbstractItemModel::layoutChanged, this, keepChosenInView);
  // Clicks inside the rows reach the viewport, presses on the scroll bar reach the scroll bar and
  // keys reach the tree, so all three carry the filter.
  for (QObject* part : {static_cast<QObject*>(shell1_), static_cast<QObject*>(shell1_->viewport()),
                        static_cast<QObject*>(shell1_->verticalScrollBar())}) {
    part->installEventFilter(this);
  }
  // OK closes the dialog only when ConfirmSelection stored a folder; otherwise its message has
  // already shown and the dialog stays open.
  connect(bOk_, &QPushButton::clicked, this, [this] {
    if (ConfirmSelection()) accept();
  });
  connect(bCancel_, &QPushButton::clicked, this, &FolderChooser::Cancel);
  // Any rejection, whether by Cancel, Escape or the window's close button, empties fsPath for the
  // simulator target, so an empty fsPath afterwards means no simulator folder was chosen.
  connect(this, &QDialog::rejected, this, [this] {
    if (target_ == FolderTarget::kSimulator) state_.settings.fsPath.clear();
  });

  LoadLanguage();
  // Open the tree at the current folder; when it does not exist (yet), at the simulator folder,
  // and without a simulator folder at the home folder, where a simulator under wine lives.
  const QString& fs = state_.settings.fsPath;
  // starts lists candidate folders in order of preference, and the first one that exists is
  // selected. Example: an export target with fsPath set tries its stored relative folder resolved
  // below fsPath, then fsPath itself. With fsPath empty, an export target has no candidates and
  // the tree opens with nothing selected.
  QStringList starts;
  if (!fs.isEmpty()) {
    if (target_ != FolderTarget::kSimulator) starts << ResolveBelow(fs, *TargetFolder());
    starts << fs;
  } else if (target_ == FolderTarget::kSimulator) {
    starts << QDir::homePath();
  }
  for (const QString& start : starts) {
    if (QDir(start).exists()) {
      SelectFolder(start);
      break;
    }
  }
}

// Maps the target to the settings field it edits; kSimulator breaks out to the fsPath return. The
// pointer points into state_.settings, so writing through it changes the setting directly.
QString* FolderChooser::TargetFolder() const {
  Settings& s = state_.settings;
  switch (target_) {
    case FolderTarget::kVk730:
      return &s.naDataPathVk730;
    case FolderTarget::kRm48:
      return &s.naDataPathRm48;
    case FolderTarget::kPz33:
      return &s.naDataPathPz33;
    case FolderTarget::kK58:
      return &s.k58Path;
    case FolderTarget::kSimulator:
      break;
  }
  return &s.fsPath;
}

// Every caption comes from one opened language file through Captions; for the three NA targets the
// title also names the aircraft.
void FolderChooser::LoadLanguage() {
  const Captions c(state_.Lang());
  const QString choose = c("ChooseDirDD", "Choose directory:");
  switch (target_) {
    case FolderTarget::kVk730:
      setWindowTitle(choose + u' ' + c("NA", "NA") + u' ' + c.Aircraft("QVVK730B2", "QV VK-730B2"));
      break;
    case FolderTarget::kRm48:
      setWindowTitle(choose + u' ' + c("NA", "NA") + u' ' + c.Aircraft("QVRM48M", "QV RM-48M"));
      break;
    case FolderTarget::kPz33:
      setWindowTitle(choose + u' ' + c("NA", "NA") + u' ' + c.Aircraft("PZ33RV", "PZ-33RV"));
      break;
    case FolderTarget::kK58:
      setWindowTitle(choose + u' ' + c("K58Path", "K-58 Path"));
      break;
    case FolderTarget::kSimulator:
      setWindowTitle(c("ChooseFS9Dir", "Choose FS9 directory"));
      break;
  }
  bOk_->setText(c("OK", "OK"));
  bCancel_->setText(c("Cancel", "Cancel"));
  bCd_->setText(c("CreateDir", "Create directory"));
}

void FolderChooser::SelectFolder(const QString& path) {
  // The path is converted to '/' separators, the form the model's paths use; a path the model
  // cannot index is ignored and nothing changes.
  const QModelIndex index = model_->index(QDir::fromNativeSeparators(path));
  if (!index.isValid()) return;
  shell1_->setCurrentIndex(index);
  shell1_->scrollTo(index);
  edit1_->setText(model_->filePath(index));
}

// Any mouse press, wheel turn or key press on the tree, its viewport or its scroll bar stops the
// following for good; the event itself still goes on to its target.
bool FolderChooser::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
      followChosen_ = false;
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

FolderChooser::~FolderChooser() {
  // The model reads its icons from icons_ until it is gone.
  shell1_->setModel(nullptr);
  // Deleted here by hand: left as a child of the dialog, the model would be destroyed only in
  // QObject's destructor, after the icons_ member is already gone.
  delete model_;
}

QString FolderChooser::SelectedPath() const { return edit1_->text(); }

// Trims the text, expands a leading ~, requires an absolute existing folder and then stores it:
// the simulator target takes the full path, the other targets the form relative to fsPath.
bool FolderChooser::ConfirmSelection() {
  QString selected = SelectedPath().trimmed();
  if (selected.isEmpty()) return false;
  // Example: with a home folder of /home/u, "~/.wine/fs9" becomes "/home/u/.wine/fs9" and a bare
  // "~" becomes the home folder; "~other" is left as it stands.
  if (selected == u'~' || selected.startsWith(QStringLiteral("~/"))) {
    selected = QDir::homePath() + selected.mid(1);
  }
  const QFileInfo folder(selected);
  // A relative path is refused even when such a folder exists relative to the working folder.
  if (!folder.isAbsolute() || !folder.isDir()) {
    prompter_.Error(this, state_.Phrase("FolderNotFound", "The folder does not exist:") + u'\n' +
                              QDir::toNativeSeparators(selected));
    return false;
  }
  // Stored with native separators and a trailing separator, after cleanPath has removed "." and
  // ".." parts and doubled separators.
  const QString path =
      WithTrailingSeparator(QDir::toNativeSeparators(QDir::cleanPath(folder.absoluteFilePath())));
  if (target_ == FolderTarget::kSimulator) {
    state_.settings.fsPath = path;
    return true;
  }
  // relative is empty when the folder does not lie below fsPath; the message then shows fsPath so
  // the user sees where the folder must be.
  const auto relative = RelativeToSimulatorFolder(state_.settings.fsPath, path);
  if (!relative) {
    prompter_.Error(
        this, state_.Phrase("FolderOutsideFS", "The folder must lie inside the simulator folder:") +
                  u'\n' + state_.settings.fsPath);
    return false;
  }
  *TargetFolder() = *relative;
  return true;
}

void FolderChooser::Cancel() { reject(); }

}  // namespace plotwise
