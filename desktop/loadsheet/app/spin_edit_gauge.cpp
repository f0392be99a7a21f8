/*
 * SpinEditGauge stacks a GaugeBar over a SpinEdit. Every change to the value ends in OnChanged:
 * typing, a step from the spin buttons, SetValue, and leaving a cleared field. OnChanged parses
 * the text, clamps it to 0..maximum, sets the bar's per cent, writes the clamped figure back under
 * a signal blocker and emits ValueChanged. SpinEdit accepts any text and never changes its text
 * itself; it only reports steps, and the owner adds them to value_.
 */
#include "spin_edit_gauge.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "text.h"

namespace loadsheet {

GaugeBar::GaugeBar(QWidget* parent) : QWidget(parent) {}

void GaugeBar::SetProgress(int percent) {
  // A figure out of range is pinned, e.g. 130 draws as a full bar showing 100%.
  progress_ = std::clamp(percent, 0, 100);
  update();
}

void GaugeBar::SetKind(GaugeKind kind) {
  kind_ = kind;
  update();
}

void GaugeBar::SetColors(const QColor& back, const QColor& fore) {
  back_ = back;
  fore_ = fore;
  update();
}

void GaugeBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect area = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(area, back_);
  QRect filled = area;
  if (kind_ == GaugeKind::kVerticalBar) {
    // A vertical bar fills from the bottom, e.g. area height 40 at 25% gives 10 pixels, so the top
    // is bottom - 9.
    int height = area.height() * progress_ / 100;
    filled.setTop(area.bottom() - height + 1);
  } else {
    filled.setWidth(area.width() * progress_ / 100);
  }
  if (progress_ > 0) painter.fillRect(filled, fore_);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(area);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(area, Qt::AlignCenter, QString::number(progress_) + "%");
}

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setAccelerated(true);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

// The step is not applied here: the owner adds it to its value_ and writes the text.
void SpinEdit::stepBy(int steps) { emit Stepped(steps); }

// Every text is accepted, so OnChanged decides what counts; text that is not a number stays as
// typed.
QValidator::State SpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

SpinEditGauge::SpinEditGauge(QWidget* parent) : QWidget(parent) {
  gauge_ = new GaugeBar(this);
  spin_ = new SpinEdit(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(gauge_);
  layout->addWidget(spin_);
  spin_->Edit()->setText("0");
  connect(spin_->Edit(), &QLineEdit::textChanged, this, &SpinEditGauge::OnChanged);
  connect(spin_->Edit(), &QLineEdit::editingFinished, this, [this] {
    // A field left empty shows "0" again once editing ends.
    if (spin_->Edit()->text().trimmed().isEmpty()) SetValue(0);
  });
  connect(spin_, &SpinEdit::Stepped, this, [this](int steps) {
    // The sum is done in 64 bits so that stepping past the int range cannot overflow; OnChanged
    // then clamps the result to the maximum.
    SetValue(static_cast<int>(
        std::clamp<long long>(static_cast<long long>(value_) + steps, INT32_MIN, INT32_MAX)));
  });
  SetGaugeHeight(20);
}

void SpinEditGauge::SetValue(int value) {
  QString text = QString::number(value);
  {
    // Blocked so that textChanged does not run OnChanged a second time; the call below runs it
    // exactly once, even when the text is unchanged.
    QSignalBlocker block(spin_->Edit());
    spin_->Edit()->setText(text);
  }
  OnChanged(text);
}

void SpinEditGauge::SetGaugeHeight(int height) {
  // A negative height counts as 0, which hides the bar.
  gaugeHeight_ = std::max(0, height);
  gauge_->setFixedHeight(gaugeHeight_);
  gauge_->setVisible(gaugeHeight_ > 0);
}

void SpinEditGauge::SetGaugeKind(GaugeKind kind) {
  kind_ = kind;
  gauge_->SetKind(kind);
}

void SpinEditGauge::SetGaugeBackColor(const QColor& color) {
  back_ = color;
  gauge_->SetColors(back_, fore_);
}

void SpinEditGauge::SetGaugeForeColor(const QColor& color) {
  fore_ = color;
  gauge_->SetColors(back_, fore_);
}

int SpinEditGauge::GaugeProgress() const { return gauge_->Progress(); }

QLineEdit* SpinEditGauge::Edit() const { return spin_->Edit(); }

void SpinEditGauge::OnChanged(const QString& text) {
  // A cleared field holds nothing: the value is 0 at once, and the field stays empty while the
  // user types on (it shows 0 when the user leaves it).
  const bool cleared = text.trimmed().isEmpty();
  std::optional<int32_t> parsed =
      cleared ? std::optional<int32_t>(0) : ParseInt(text.toStdString());
  // Text that is not a whole number keeps the old value and emits nothing.
  if (!parsed) return;
  // A negative maximum counts as 0. E.g. with maximum 500, a typed 700 becomes 500.
  int value = std::clamp(*parsed, 0, std::max(0, maximum_));
  // Without a maximum (no layout) the value is 0, and so is the bar.
  gauge_->SetProgress(
      maximum_ != 0 ? static_cast<int>(static_cast<long long>(value) * 100 / maximum_) : 0);
  QString clamped = QString::number(value);
  // Writes back only when the figure differs, e.g. "700" becomes "500". A cleared field stays
  // empty while the user types on.
  if (!cleared && clamped != text) {
    QSignalBlocker block(spin_->Edit());
    spin_->Edit()->setText(clamped);
  }
  value_ = value;
  emit ValueChanged(value);
}

}  // namespace loadsheet
