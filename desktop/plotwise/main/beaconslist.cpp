/*
 * Backs the beacon database windows. BeaconsList reads kQRSBN into a RecordList grid through
 * RsbnProxy, which turns the FVOR, Angle and Freq columns into display text; its Add and Edit
 * actions come from RecordList<BeaconEditor>. The editor loads one RSBN row by code, shows the
 * angle and range rows only for a VOR-DME and the channel row only for an RSBN. Its Save packs the
 * fields into a BeaconInput for SaveBeacon and, on refusal, moves focus to the field the outcome
 * names. Spin boxes mark an empty value by sitting at their minimum with a blank special text.
 */
#include "main/beaconslist.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVBoxLayout>

#include "data/beacondb.h"
#include "data/coords.h"
#include "data/routedb.h"
#include "data/statements.h"
#include "main/appstate.h"
#include "main/busycursor.h"
#include "main/fitsizes.h"
#include "main/positionfields.h"
#include "main/prompter.h"
#include "main/searchgrid.h"
#include "main/windowparts.h"

namespace plotwise {
namespace {

// The angle editor's value below its range: no angle (shown empty, stored as 0).
constexpr double kNoAngle = -360.0;

// The beacons as the list shows them: the kind by its word and colour, a VOR-DME's angle to a
// tenth, the frequency as "000.000".
class RsbnProxy : public QSortFilterProxyModel {
 public:
  RsbnProxy(QString rsbnWord, QObject* parent)
      : QSortFilterProxyModel(parent), rsbnWord_(std::move(rsbnWord)) {}

  QVariant data(const QModelIndex& index, int role) const override {
    const QModelIndex source = mapToSource(index);
    const QVariant value = sourceModel()->data(source, Qt::DisplayRole);
    // The kind comes from the same source row's FVOR, so a stored angle is still blanked for an
    // RSBN.
    const bool vor =
        sourceModel()->index(source.row(), kRsbnFvor).data(Qt::DisplayRole).toInt() != 0;
    if (role == Qt::ForegroundRole && source.column() == kRsbnFvor) {
      return vor ? QColor(Qt::blue) : kGreen;
    }
    if (role != Qt::DisplayRole) return QSortFilterProxyModel::data(index, role);
    switch (source.column()) {
      case kRsbnFvor:
        return vor ? QStringLiteral("VORDME") : rsbnWord_;
      case kRsbnAngle:
        // Adding 0.0 turns a negative zero from rounding into plain zero, so it prints as 0.0 and
        // not -0.0.
        return vor && !value.isNull()
                   ? QString::number(RoundToTenth(value.toDouble()) + 0.0, 'f', 1)
                   : QString();
      case kRsbnFreq: {
        bool ok = false;
        // The frequency may be stored with a decimal comma. "113,9" becomes 113.9 and shows as
        // 113.900, and 98.5 shows as 098.500 because of the zero-padded width of 7. Text that does
        // not parse is shown as stored.
        const double freq = CommaToDot(value.toString()).toDouble(&ok);
        return ok ? QString::asprintf("%07.3f", freq) : value;
      }
      default:
        return value;
    }
  }

 private:
  QString rsbnWord_;
};

}  // namespace

BeaconEditor::BeaconEditor(const RouteDb& db, const AppState& state, Prompter& prompter,
                           qint64 code, QWidget* parent)
    : RecordEditor(db, state, prompter, code, parent) {
  setObjectName("F_Beacon");
  const Captions c(state_.Lang());
  auto* kind = new QGroupBox(c("Type", "Type"), this);
  kind->setObjectName("RType");
  vor_ = new QRadioButton("VORDME", kind);
  rsbn_ = new QRadioButton("RSBN", kind);
  vor_->setChecked(true);
  auto* kindLayout = new QHBoxLayout(kind);
  kindLayout->addWidget(vor_);
  kindLayout->addWidget(rsbn_);
  // toggled fires on both checking and unchecking, so picking RSBN also runs SetKind, with false.
  connect(vor_, &QRadioButton::toggled, this, [this](bool on) { SetKind(on); });
  MakeNamedPosition();
  // Empty shows as the minimum: no frequency, no channel.
  freq_ = new QDoubleSpinBox(this);
  freq_->setObjectName("PFreq");
  freq_->setDecimals(3);
  freq_->setRange(0, 999.999);
  freq_->setSpecialValueText(" ");
  angle_ = new QDoubleSpinBox(this);
  angle_->setObjectName("PAngle");
  angle_->setDecimals(1);
  // The range reaches down to kNoAngle so that its minimum can mean "no angle", since 0 is a real
  // angle.
  angle_->setRange(kNoAngle, 359.9);
  angle_->setSpecialValueText(" ");
  angle_->setValue(kNoAngle);
  channel_ = new QSpinBox(this);
  channel_->setObjectName("PChannel");
  // -1 stands for no channel because 0 is a real channel, stored as "00".
  channel_->setRange(-1, 99);
  channel_->setSpecialValueText(" ");
  channel_->setValue(-1);
  range_ = new QSpinBox(this);
  range_->setObjectName("PRange");
  range_->setRange(0, 1000);
  range_->setValue(kShortRangeBeaconRange);

  auto* form = new QFormLayout;
  // Kept so that SetKind can show or hide rows by their field.
  form_ = form;
  form->addRow(kind);
  form->addRow(c("ID", "ID"), id_);
  form->addRow(c("Name", "Name"), name_);
  form->addRow(c("Latitude", "Latitude"), PairRow(ns_, lat_));
  form->addRow(c("Longitude", "Longitude"), PairRow(ew_, lon_));
  form->addRow(c("Frequency", "Frequency"), freq_);
  form->addRow(c("Angle", "Angle"), angle_);
  form->addRow(c("Channel", "Channel"), channel_);
  form->addRow(c("RangeKM", "Range, km"), range_);

  LayOutForm(form);
  setWindowTitle(code_ == 0 ? c("AddVORDMERSBN", "Add VORDME/RSBN")
                            : c("EditVORDMERSBN", "Edit VORDME/RSBN"));
  // This runs after the rows exist in form_, because setRowVisible needs them; Load may then
  // switch the kind.
  SetKind(true);
  Load();
}

void BeaconEditor::SetKind(bool vor) {
  // Checking the other radio emits toggled and re-enters SetKind with the same value. That inner
  // call finds the radios already agree and only sets the rows, so the recursion stops there.
  if (vor_->isChecked() != vor) (vor ? vor_ : rsbn_)->setChecked(true);
  // The rows go with their labels.
  form_->setRowVisible(angle_, vor);
  form_->setRowVisible(range_, vor);
  form_->setRowVisible(channel_, !vor);
}

void BeaconEditor::Load() {
  // A new beacon has nothing to read, so it keeps the defaults set above.
  if (code_ == 0) return;
  QSqlQuery q(db_.Connection());
  if (!ReadRecord(q,
                  "SELECT FVOR, ID, Name, LAT, LON, Freq, Angle, Channel, Range FROM RSBN "
                  "WHERE Code = :c",
                  "RSBN")) {
    return;
  }
  SetKind(q.value(0).toInt() != 0);
  id_->setText(q.value(1).toString());
  name_->setText(q.value(2).toString());
  ShowStoredPosition(ns_, lat_, ew_, lon_, q.value(3).toString(), q.value(4).toString());
  freq_->setValue(CommaToDot(q.value(5).toString()).toDouble());
  // A null angle goes back to kNoAngle so that it shows blank.
  angle_->setValue(q.value(6).isNull() ? kNoAngle : q.value(6).toDouble());
  bool ok = false;
  // The channel is stored as text such as "07". Empty or non-numeric text becomes -1, which shows
  // blank.
  const int channel = q.value(7).toString().toInt(&ok);
  channel_->setValue(ok ? channel : -1);
  range_->setValue(q.value(8).toInt());
  id_->setFocus();
}

bool BeaconEditor::Save() {
  BeaconInput input;
  FillNamedPosition(input);
  input.vor = vor_->isChecked();
  // Values under 1, including the blank minimum 0, leave freq unset; 113.9 is stored as "113.900".
  if (freq_->value() >= 1) input.freq = QString::asprintf("%07.3f", freq_->value());
  if (angle_->value() > kNoAngle) input.angle = angle_->value();
  // Channel 7 is stored as "07".
  if (channel_->value() >= 0) input.channel = QString::asprintf("%02d", channel_->value());
  input.range = range_->value();
  const BeaconSaveOutcome outcome = SaveBeacon(db_, state_.Lang(), input);
  if (!outcome.ok) {
    prompter_.Error(this, outcome.error);
    QWidget* focus = nullptr;
    switch (outcome.focus) {
      case BeaconField::kLatitude:
        focus = lat_;
        break;
      case BeaconField::kLongitude:
        focus = lon_;
        break;
      case BeaconField::kId:
        focus = id_;
        break;
      case BeaconField::kHemisphere:
        focus = ns_;
        break;
      case BeaconField::kFreq:
        focus = freq_;
        break;
      case BeaconField::kChannel:
        focus = channel_;
        break;
      case BeaconField::kNone:
        break;
    }
    // Both fields are line edits, so the cast holds. FocusAndSelect also marks their text for
    // retyping.
    if (focus == lat_ || focus == lon_) {
      FocusAndSelect(static_cast<QLineEdit*>(focus));
    } else if (focus != nullptr) {
      focus->setFocus();
    }
    return false;
  }
  return Stored(outcome.code);
}

BeaconsList::BeaconsList(const RouteDb& db, AppState& state, Prompter& prompter, QWidget* parent)
    : RecordList(db, state, prompter, kRsbnCode, parent) {
  setObjectName("F_RSBN");
  const Captions c(state_.Lang());
  setWindowTitle(c("FRSBNTitle", "VORDME/RSBN database"));
  UseProxy(new RsbnProxy(c("RSBN", "RSBN"), this));
  MakeGrid(kRsbnId, {kRsbnId, kRsbnName, kRsbnFvor}, c);
  LayOut(
      {
          {"AAdd", c("Add", "Add"), QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { Add(); }},
          {"AEdit", c("Edit", "Edit"), QKeySequence(Qt::Key_F4), [this] { Edit(); }},
          {"ADelete", c("Delete", "Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
           [this] { Delete(); }},
      },
      c("Close", "Close"), ButtonEnabled::kAlways);
}

bool BeaconsList::Open() {
  if (!ReadRecords(sql::kQRSBN, "RSBN")) return false;
  const Captions c(state_.Lang());
  const std::pair<int, QString> titles[] = {
      {kRsbnId, c("ID", "ID")},
      {kRsbnName, c("Name", "Name")},
      {kRsbnFvor, c("Type", "Type")},
      {kRsbnAngle, c("Angle", "Angle")},
      {kRsbnLat, c("Latitude", "Latitude")},
      {kRsbnLon, c("Longitude", "Longitude")},
      {kRsbnChannel, c("Channel", "Channel")},
      {kRsbnFreq, c("Frequency", "Frequency")},
  };
  QHeaderView* header = grid_->horizontalHeader();
  // Every column is hidden first, then only the titled ones are shown, in the array's order; Code
  // stays hidden.
  for (int column = 0; column < model_->columnCount(); ++column) {
    grid_->setColumnHidden(column, true);
  }
  int visual = 0;
  for (const auto& [column, title] : titles) {
    model_->setHeaderData(column, Qt::Horizontal, title);
    grid_->setColumnHidden(column, false);
    // visualIndex is looked up fresh each time because earlier moves shift the positions.
    header->moveSection(header->visualIndex(column), visual++);
  }
  FitColumns(grid_, kRsbnName);
  // Sorting happens in the proxy, so the model's row order is left as read.
  proxy_->sort(kRsbnId, Qt::AscendingOrder);
  header->setSortIndicator(kRsbnId, Qt::AscendingOrder);
  grid_->SelectRow(0);
  grid_->setFocus();
  return true;
}

void BeaconsList::Requery(qint64 code) { RereadAt(sql::kQRSBN, "RSBN", code); }

void BeaconsList::Delete() {
  if (proxy_->rowCount() == 0) return;
  // The row is taken before the reread, which rebuilds the grid.
  const int row = grid_->CurrentRow();
  const Language lang = state_.Lang();
  if (!prompter_.Ask(this, lang.Phrase("DeleteRecord", "Delete record") + u'?')) return;
  QString error;
  if (!DeleteBeacon(db_, lang, CurrentCode(), &error)) {
    prompter_.Error(this, error);
    return;
  }
  Requery(0);
  // Back to the same row number, or the last row when fewer remain.
  grid_->SelectRow(row);
  grid_->setFocus();
}

}  // namespace plotwise
