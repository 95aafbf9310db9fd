#pragma once

#include <QHeaderView>
#include <QTableView>

namespace foldrune {

// A list in report view: rows with columns, whole rows selected, rows of one fixed height (so a list
// of a million rows scrolls without measuring them and keeps only a few bytes of layout per row),
// texts never edited in place. Space checks or unchecks the current row from any of its columns.
class ReportView : public QTableView {
    Q_OBJECT
  public:
    explicit ReportView(QWidget* parent = nullptr);

    // The column headers.
    QHeaderView* header() const { return horizontalHeader(); }
    // Turns the check mark of index's row over, wherever its check box is; false when the row has
    // none. Space does it for the current row.
    bool toggleCheck(const QModelIndex& index);

  Q_SIGNALS:
    // A right-button press, at a global screen position.
    void rightPressed(const QPoint& globalPos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void fitRowHeight();
};

}  // namespace foldrune
