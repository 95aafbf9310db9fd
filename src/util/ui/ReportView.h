#pragma once

#include <QTreeView>

namespace foldrune {

// A list in report view: rows with columns, no tree decoration, uniform row heights (so a list of a
// million rows scrolls without measuring them), texts never edited in place.
class ReportView : public QTreeView {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

Q_SIGNALS:
    // A right-button press, at a global screen position.
    void rightPressed(const QPoint& globalPos);
    void keyPressed(int key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace foldrune
