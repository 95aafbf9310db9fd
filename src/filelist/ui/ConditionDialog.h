// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "filelist/ConditionSelect.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace foldrune {

// The dialog of 按条件选择: a row per condition, each switched on by its check box. The
// conditions last confirmed come back the next time it opens in the same session.
class ConditionDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ConditionDialog(QWidget* parent = nullptr);

    // The conditions switched on.
    SelectConditions conditions() const;

  private:
    struct SizeRow {
        QCheckBox* on;
        QDoubleSpinBox* amount;
        QComboBox* unit;
    };
    SizeRow makeSizeRow(const char* caption, const char* name);
    void remember() const;
    void recall();

    QCheckBox* olderOn_;
    QSpinBox* olderDays_;
    SizeRow larger_;
    SizeRow smaller_;
    QCheckBox* nameOn_;
    QLineEdit* namePattern_;
    QCheckBox* folderOn_;
    QLineEdit* folderText_;
};

}  // namespace foldrune
