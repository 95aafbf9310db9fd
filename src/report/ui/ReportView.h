// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

namespace foldrune {

// The text colour of an emphasised cell (a folder that grew) on the palette's background, readable
// in light and dark themes.
QColor emphasisColor(const QPalette& palette);

// A list in report view: rows with columns, whole rows selected, rows of one fixed height (so a list
// of a million rows scrolls without measuring them and keeps only a few bytes of layout per row),
// texts never edited in place. Space checks or unchecks the current row from any of its columns.
// Tab, Shift+Tab and Ctrl+Tab move to the window's next or previous control, never from cell to cell.
class ReportView : public QTableView {
    Q_OBJECT
  public:
    explicit ReportView(QWidget* parent = nullptr);

    // The column headers.
    QHeaderView* header() const { return horizontalHeader(); }
    // Turns the check mark of index's row over, wherever its check box is; false when the row has
    // none. Space does it for the current row.
    bool toggleCheck(const QModelIndex& index);
    // A line shown in the empty list (and given to assistive technology as its description) while
    // the list has no rows; none when empty.
    void setEmptyText(const QString& text);
    QString emptyText() const { return emptyText_; }
    void setModel(QAbstractItemModel* model) override;

  Q_SIGNALS:
    // A right-button press, at a global screen position.
    void rightPressed(const QPoint& globalPos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void fitRowHeight();
    void describeEmptiness();

    QString emptyText_;
};

}  // namespace foldrune
