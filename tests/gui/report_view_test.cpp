// A report list in its view: the view's tooltip over rows and empty space, and the check mark
// from the keyboard, whatever column holds the focus.
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "TestEnv.h"
#include "util/ReportList.h"
#include "util/ReportListModel.h"
#include "util/ui/ReportView.h"

using namespace foldrune;

namespace {

const QString kTip = QStringLiteral("双击-扫描选中的目录");

// Three rows of two columns in a shown view; the list is checkable or not.
struct Fixture {
    TextReportList list{{{"路径"}, {"大小(KB)", Align::Right}}};
    ReportListModel model;
    ReportView view;

    explicit Fixture(bool checkable) : model(list, checkable) {
        for (const char* path : {"/a", "/b", "/c"}) {
            const std::size_t pos = list.append(path, path);
            list.setText(pos, 1, "1.50");
        }
        view.setModel(&model);
        model.attach(view.selectionModel());
        view.setToolTip(kTip);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    QPoint cellCenter(int row, int col) const { return view.visualRect(model.index(row, col)).center(); }

    // The tooltip shown for a help request at a point of the viewport.
    QString tooltipAt(QPoint at) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

}  // namespace

class ReportViewTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void tooltipOverRowsAndEmptySpace() {
        Fixture f(true);
        QCOMPARE(f.tooltipAt(f.cellCenter(0, 0)), kTip);
        QCOMPARE(f.tooltipAt(f.cellCenter(2, 1)), kTip);
        QCOMPARE(f.tooltipAt(QPoint(10, f.view.viewport()->height() - 5)), kTip);
    }

    void spaceTogglesTheCurrentRowFromAnyColumn() {
        Fixture f(true);
        for (int col = 0; col < 2; ++col) {
            for (int row = 0; row < 3; ++row) {
                const std::size_t pos = static_cast<std::size_t>(row) + 1;
                // A click on the text, not on the check box.
                QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {},
                                  f.cellCenter(row, col) + QPoint(15, 0));
                QCOMPARE(f.view.currentIndex().row(), row);
                const bool before = f.list.checked(pos);
                QTest::keyClick(&f.view, Qt::Key_Space);
                QVERIFY2(f.list.checked(pos) != before,
                         qPrintable(QStringLiteral("row %1 col %2").arg(row).arg(col)));
                QTest::keyClick(&f.view, Qt::Key_Space);
                QCOMPARE(f.list.checked(pos), before);
            }
        }
        // Other rows are left alone, and the selection is not what Space changes.
        QCOMPARE(f.list.checked(1) || f.list.checked(2) || f.list.checked(3), false);
        QCOMPARE(f.list.selected(3), true);
    }

    void spaceOnAListWithoutCheckBoxesChecksNothing() {
        Fixture f(false);
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.cellCenter(1, 1));
        QTest::keyClick(&f.view, Qt::Key_Space);
        QCOMPARE(f.list.checked(2), false);
        QCOMPARE(f.list.selected(2), true);
    }
};

QTEST_MAIN(ReportViewTest)
#include "report_view_test.moc"
