// SPDX-License-Identifier: GPL-3.0-or-later
// A report list in its view: the view's tooltip over rows and empty space, and the check mark
// from the keyboard and from accessibility, whatever column holds the focus.
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "TestEnv.h"
#include "report/ReportList.h"
#include "report/ReportListModel.h"
#include "report/ui/ReportView.h"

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
    void accessibilityToggleOfTheCheckCell() {
        Fixture f(true);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&f.view);
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
        QVERIFY(cell && cell->actionInterface());
        QVERIFY(cell->state().checkable);
        QCOMPARE(cell->state().checked, false);
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(f.list.checked(2), true);
        QCOMPARE(table->tableInterface()->cellAt(1, 0)->state().checked, true);
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(f.list.checked(2), false);
    }

    // Other cells keep the stock toggle: it selects the row.
    void accessibilityToggleOfOtherCellsSelects() {
        Fixture f(true);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&f.view);
        table->tableInterface()->cellAt(2, 1)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
        QCOMPARE(f.list.selected(3), true);
        QCOMPARE(f.list.checked(3), false);
    }

    // The view names cells by child numbers in its own accessibility events (focus, selection),
    // numbered as Qt's stock table numbers them: the same numbers must give the same cells.
    void childNumbersAreTheStockTables() {
        Fixture f(true);
        QTableView plain;
        plain.setModel(&f.model);
        plain.verticalHeader()->hide();
        QAccessibleInterface* ours = QAccessible::queryAccessibleInterface(&f.view);
        QAccessibleInterface* stock = QAccessible::queryAccessibleInterface(&plain);
        QVERIFY(ours != stock && stock->tableInterface());
        QCOMPARE(ours->childCount(), stock->childCount());
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 2; ++col) {
                const int number = stock->indexOfChild(stock->tableInterface()->cellAt(row, col));
                QCOMPARE(ours->indexOfChild(ours->tableInterface()->cellAt(row, col)), number);
                QAccessibleInterface* cell = ours->child(number);
                QCOMPARE(cell->role(), QAccessible::Cell);
                QCOMPARE(cell->text(QAccessible::Name), stock->child(number)->text(QAccessible::Name));
            }
        }
        for (int col = 0; col < 2; ++col) {
            const int number = stock->indexOfChild(stock->child(col + 1));
            QCOMPARE(ours->child(number)->role(), QAccessible::ColumnHeader);
            QCOMPARE(ours->child(number)->text(QAccessible::Name),
                     stock->child(number)->text(QAccessible::Name));
        }
        // Rows going away leave no cell behind that names another row.
        f.list.remove(1);
        QCOMPARE(ours->tableInterface()->cellAt(2, 0), nullptr);
        QCOMPARE(ours->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("/b"));
    }
};

QTEST_MAIN(ReportViewTest)
#include "report_view_test.moc"
