#pragma once

#include <QWidget>

#include "filelist/ApplyScan.h"

class QCheckBox;
class QLabel;

namespace foldrune {

// Picture2, the strip above the file list (white on a light palette, the list's own colours on a
// dark one): its title, the totals of the last scan (Label8,
// Label9, Label10, Label3, Label11) and Check1, "自动清空文件列表".
class HeaderStrip : public QWidget {
    Q_OBJECT
  public:
    explicit HeaderStrip(QWidget* parent);

    // Writes the totals; an empty text leaves its label as it is.
    void setTexts(const ScanHeaderTexts& texts);
    // Check1: a scan empties the list first.
    bool autoClear() const;
    QCheckBox* check1() const { return check1_; }

  private:
    void applyColours();

    QLabel* files_;
    QLabel* folders_;
    QLabel* size_;
    QLabel* kinds_;
    QLabel* seconds_;
    QCheckBox* check1_;
};

}  // namespace foldrune
