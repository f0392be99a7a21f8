// An edit field whose text ends at its right edge, for figures laid over a printed form.
#pragma once

#include <QLineEdit>

namespace loadsheet {

class RightJustEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit RightJustEdit(QWidget* parent = nullptr) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
};

}  // namespace loadsheet
