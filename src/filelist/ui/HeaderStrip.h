// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "filelist/ApplyScan.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;

namespace foldrune {

// Picture2, the strip above the file list (white on a light palette, the list's own colours on a
// dark one): its title, the totals of the last scan (Label8, Label9, Label10, Label3, Label11), the
// space the listed files take on disk and what deleting the selected ones would free
// (usedSpaceLabel, freedSpaceLabel), and Check1, "自动清空文件列表". On a narrow window the gaps between the
// texts give way first, then the space figures, then the texts; Check1 keeps its whole size at the right.
class HeaderStrip : public QWidget {
    Q_OBJECT
  public:
    explicit HeaderStrip(QWidget* parent);

    // Writes the totals; an empty text leaves its label as it is.
    void setTexts(const ScanHeaderTexts& texts);
    // The space the rows' files take, and what deleting the selected rows would free, in bytes.
    void setSpace(std::uint64_t used, std::uint64_t freedBySelection);
    // Check1: a scan empties the list first.
    bool autoClear() const;
    QCheckBox* check1() const { return check1_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void applyColours();
    // The gaps: 300 twips where the strip has room, less down to a few pixels where it has not.
    void fitGaps();

    QHBoxLayout* strip_;
    QList<QLabel*> texts_;
    QLabel* files_;
    QLabel* folders_;
    QLabel* size_;
    QLabel* kinds_;
    QLabel* seconds_;
    QLabel* used_;
    QLabel* freed_;
    QCheckBox* check1_;
};

}  // namespace foldrune
