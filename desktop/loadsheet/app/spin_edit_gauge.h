// A numeric spin edit with a bar gauge right above it: the bar shows the value in per cent of
// the maximum (a hold's or tank's capacity; an empty bar without one). Typed text that is not a
// whole number is left alone; a number is clamped to 0..maximum and written back, a cleared
// field counts as 0, then ValueChanged is emitted.
#pragma once

#include <QAbstractSpinBox>
#include <QColor>
#include <QWidget>

class QLineEdit;

namespace loadsheet {

enum class GaugeKind { kHorizontalBar, kVerticalBar };

// The bar: background, the filled share in the fore colour and the per cent figure.
class GaugeBar : public QWidget {
  Q_OBJECT
 public:
  explicit GaugeBar(QWidget* parent = nullptr);
  int Progress() const { return progress_; }
  void SetProgress(int percent);
  void SetKind(GaugeKind kind);
  void SetColors(const QColor& back, const QColor& fore);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int progress_ = 0;
  GaugeKind kind_ = GaugeKind::kHorizontalBar;
  QColor back_ = Qt::white;
  QColor fore_ = Qt::black;
};

// The spin edit part: any text may be typed; the buttons and arrow keys step the value by one.
class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  explicit SpinEdit(QWidget* parent = nullptr);
  QLineEdit* Edit() const { return lineEdit(); }
  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 signals:
  void Stepped(int steps);

 protected:
  StepEnabled stepEnabled() const override;
};

class SpinEditGauge : public QWidget {
  Q_OBJECT
 public:
  explicit SpinEditGauge(QWidget* parent = nullptr);

  int Value() const { return value_; }
  // Sets the text and runs the change handling even when the text is unchanged, so that a new
  // maximum clamps the value and the listener hears it.
  void SetValue(int value);
  int Maximum() const { return maximum_; }
  void SetMaximum(int maximum) { maximum_ = maximum; }

  int GaugeHeight() const { return gaugeHeight_; }
  void SetGaugeHeight(int height);
  GaugeKind Kind() const { return kind_; }
  void SetGaugeKind(GaugeKind kind);
  void SetGaugeBackColor(const QColor& color);
  void SetGaugeForeColor(const QColor& color);
  int GaugeProgress() const;

  QLineEdit* Edit() const;
  SpinEdit* Spin() const { return spin_; }

 signals:
  void ValueChanged(int value);

 private:
  void OnChanged(const QString& text);

  GaugeBar* gauge_;
  SpinEdit* spin_;
  int value_ = 0;
  int maximum_ = 0;
  int gaugeHeight_ = 0;
  GaugeKind kind_ = GaugeKind::kHorizontalBar;
  QColor back_ = Qt::white;
  QColor fore_ = Qt::black;
};

}  // namespace loadsheet
