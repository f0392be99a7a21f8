/*
 * Builds and runs the settings dialog, which has three tabs: the choice between the main language
 * and one of the .lng files in the program folder, three read-only folder fields for the aircraft,
 * and the K-58 folder. Each time the dialog is shown, Prepare rebuilds its state from AppState. It
 * lists the language files, selects the stored language when its file exists, and fills the folder
 * fields from the settings. Each browse button runs a FolderChooser and then rereads the settings
 * into the fields. Confirm only handles the language: it stores, applies and writes it only when
 * it differs from the current one.
 */
#include "main/setupdialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "main/appstate.h"
#include "main/folderchooser.h"
#include "main/prompter.h"
#include "main/settings.h"

namespace plotwise {

SetupDialog::SetupDialog(AppState& state, Prompter& prompter, std::function<void()> applyLanguage,
                         QWidget* parent)
    : QDialog(parent),
      state_(state),
      prompter_(prompter),
      applyLanguage_(std::move(applyLanguage)) {
  setObjectName("F_Setup");
  resize(440, 320);
  pages_ = new QTabWidget(this);

  auto* languagePage = new QWidget;
  rgLang_ = new QGroupBox(languagePage);
  rgLang_->setObjectName("RGLang");
  useMain_ = new QRadioButton(rgLang_);
  useAdd_ = new QRadioButton(rgLang_);
  auto* radios = new QVBoxLayout(rgLang_);
  radios->addWidget(useMain_);
  radios->addWidget(useAdd_);
  flb_ = new QListWidget(languagePage);
  flb_->setObjectName("FLB");
  auto* languageLayout = new QVBoxLayout(languagePage);
  languageLayout->addWidget(rgLang_);
  languageLayout->addWidget(flb_);
  pages_->addTab(languagePage, QString());

  auto* foldersPage = new QWidget;
  naFrame_ = new QGroupBox(foldersPage);
  auto* grid = new QGridLayout(naFrame_);
  // The array is copied into each lambda, so a browse button still reaches its target after the
  // constructor returns. Field i pairs with folders_[i] and targets[i]. The label sits on grid row
  // 2i across both columns, and the field and button sit on row 2i+1; for i = 2 that is rows 4 and
  // 5.
  const FolderTarget targets[3] = {FolderTarget::kVk730, FolderTarget::kRm48, FolderTarget::kPz33};
  for (int i = 0; i < 3; ++i) {
    folderLabels_[i] = new QLabel(naFrame_);
    folders_[i] = new QLineEdit(naFrame_);
    folders_[i]->setReadOnly(true);
    auto* browse = new QPushButton("...", naFrame_);
    browse->setFixedWidth(32);
    connect(browse, &QPushButton::clicked, this,
            [this, i, targets] { ChooseFolder(targets[i], i); });
    grid->addWidget(folderLabels_[i], i * 2, 0, 1, 2);
    grid->addWidget(folders_[i], i * 2 + 1, 0);
    grid->addWidget(browse, i * 2 + 1, 1);
  }
  auto* foldersLayout = new QVBoxLayout(foldersPage);
  foldersLayout->addWidget(naFrame_);
  foldersLayout->addStretch();
  pages_->addTab(foldersPage, QString());

  auto* k58Page = new QWidget;
  k58Label_ = new QLabel(k58Page);
  // The K-58 field is slot 3 of the same array, so ChooseFolder and ShowFolders index all four
  // fields alike.
  folders_[3] = new QLineEdit(k58Page);
  folders_[3]->setObjectName("PK58Path");
  folders_[3]->setReadOnly(true);
  auto* k58Browse = new QPushButton("...", k58Page);
  k58Browse->setFixedWidth(32);
  connect(k58Browse, &QPushButton::clicked, this, [this] { ChooseFolder(FolderTarget::kK58, 3); });
  auto* k58Layout = new QGridLayout(k58Page);
  k58Layout->addWidget(k58Label_, 0, 0, 1, 2);
  k58Layout->addWidget(folders_[3], 1, 0);
  k58Layout->addWidget(k58Browse, 1, 1);
  k58Layout->setRowStretch(2, 1);
  pages_->addTab(k58Page, QString());

  ok_ = new QPushButton(this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);

  connect(useMain_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) flb_->hide();
  });
  // Showing the list selects row 0 when nothing is current, so Confirm finds a current item; with
  // three files and none current, row 0 is chosen.
  connect(useAdd_, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    flb_->show();
    if (flb_->currentRow() < 0 && flb_->count() > 0) flb_->setCurrentRow(0);
  });
  connect(ok_, &QPushButton::clicked, this, &SetupDialog::Confirm);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // The tab, button and label texts stay empty until this call sets them from the current
  // language.
  LoadLanguage();
}

void SetupDialog::LoadLanguage() {
  const Captions c(state_.Lang());
  setWindowTitle(c("Settings", "Settings"));
  ok_->setText(c("OK", "OK"));
  cancel_->setText(c("Cancel", "Cancel"));
  // Tab indices 0, 1 and 2 follow the order of the addTab calls in the constructor.
  pages_->setTabText(0, c("Language", "Language"));
  pages_->setTabText(1, c("NAPAths", "NA Paths"));
  naFrame_->setTitle(c("NAPAths", "NA Paths"));
  pages_->setTabText(2, c("K58PAth", "K-58 Path"));
  k58Label_->setText(c("K58PAth", "K-58 Path"));
  useMain_->setText(c("UseMainLang", "Use main language (English)"));
  useAdd_->setText(c("UseAddLangs", "Use additional languages"));
  folderLabels_[0]->setText(c.Aircraft("QVVK730B2", "QV VK-730B2"));
  folderLabels_[1]->setText(c.Aircraft("QVRM48M", "QV RM-48M"));
  folderLabels_[2]->setText(c.Aircraft("PZ33RV", "PZ-33RV"));
}

void SetupDialog::FillLanguageFiles() {
  flb_->clear();
  const QDir dir(state_.programDir);
  // Lists only files, sorted by name ignoring case; each item's text is the whole file name, which
  // Prepare matches against state_.language.
  flb_->addItems(dir.entryList({"*.lng"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void SetupDialog::ShowFolders() {
  const Settings& s = state_.settings;
  folders_[0]->setText(s.naDataPathVk730);
  folders_[1]->setText(s.naDataPathRm48);
  folders_[2]->setText(s.naDataPathPz33);
  folders_[3]->setText(s.k58Path);
}

void SetupDialog::Prepare() {
  pages_->setCurrentIndex(0);
  FillLanguageFiles();
  const QString& language = state_.language;
  // The stored language counts only when it is non-empty and its file exists. MatchFixedString
  // compares the whole text, ignoring case.
  const QList<QListWidgetItem*> matches =
      language.isEmpty() || !QFileInfo(state_.Lang().FilePath()).isFile()
          ? QList<QListWidgetItem*>()
          : flb_->findItems(language, Qt::MatchFixedString);
  if (!matches.isEmpty()) {
    flb_->setCurrentItem(matches.front());
    useAdd_->setChecked(true);
    flb_->show();
  } else {
    // Without a match, nothing is current and the main language is checked, so Confirm would take
    // an empty language.
    flb_->setCurrentRow(-1);
    useMain_->setChecked(true);
    flb_->hide();
  }
  ShowFolders();
}

void SetupDialog::showEvent(QShowEvent* event) {
  // Runs before the base handler, so the dialog opens already filled; rereading on every show
  // discards whatever an earlier cancelled session left in the widgets.
  Prepare();
  QDialog::showEvent(event);
}

void SetupDialog::ChooseFolder(FolderTarget target, int field) {
  FolderChooser chooser(state_, prompter_, target, this);
  chooser.exec();
  ShowFolders();
  // Focus returns to the field whose browse button was pressed.
  folders_[field]->setFocus();
}

void SetupDialog::Confirm() {
  QString chosen;
  // The chosen language stays empty for the main language, or when no file is current. For
  // example, with "a.lng" stored and the main language chosen, "" differs from "a.lng", so the
  // change is applied.
  if (useAdd_->isChecked() && flb_->currentItem() != nullptr) chosen = flb_->currentItem()->text();
  if (chosen != state_.language) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The state is set before the callback runs, so the callback reads the new language.
    state_.language = chosen;
    if (applyLanguage_) applyLanguage_();
    QString error;
    const bool written = WriteLanguageSetting(state_.programDir, chosen, &error);
    // The cursor is restored before any error box, so the message does not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // A failed write is only reported; the new language stays in effect and the dialog still
    // closes as accepted.
    if (!written) prompter_.Error(this, state_.SettingsNotSavedText(error));
  }
  accept();
}

}  // namespace plotwise
