// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout: the placement rules with their numbers in twips, then the real window
// resized, its splitter dragged past both limits, Image2 clicked, and size and split remembered.
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

#include "TestContext.h"
#include "TestEnv.h"
#include "app/LayoutRules.h"
#include "app/MainWindow.h"
#include "report/ui/ReportView.h"
#include "widgets/Twips.h"

using namespace foldrune;
using layout::TwipRect;

class LayoutTest : public QObject {
    Q_OBJECT

  private:
    static int twips(const QWidget* w, int pixels) {
        return static_cast<int>(std::lround(pixels * 1440.0 / w->logicalDpiY()));
    }
    static void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                      int y) {
        const QPointF at(5, y);
        QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    // Drags P1 by dy pixels with the left button.
    static void drag(QWidget* p1, int dy) {
        mouse(p1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 2);
        mouse(p1, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, dy);
        mouse(p1, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 2);
    }
    static void click(QWidget* image2) {
        mouse(image2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 2);
        mouse(image2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 2);
    }

  private Q_SLOTS:
    void initTestCase() { test::isolateUserFolders(); }

    void placementRules() {
        const layout::Placement p = layout::调整界面(12000, 9000, layout::splitAfterResize(9000), 330);
        QCOMPARE(layout::splitAfterResize(9000), 3000);
        QCOMPARE(*p.lv2, (TwipRect{50, 375, 11650, 2605}));
        QCOMPARE(p.lv2->top + p.lv2->height, 3000 - 20);                   // ends 20 above the splitter
        QCOMPARE(p.picture2, (TwipRect{0, 3000 + 150 + 50, 12000, 330}));  // 50 below its lower edge
        QCOMPARE(*p.lv1, (TwipRect{50, 3550, 11650, 9000 - 3550 - 330 - 900}));

        // A window too low for the file list: it keeps its place, the rest is still placed.
        const layout::Placement low = layout::调整界面(12000, 2500, 1000, 330);
        QVERIFY(low.lv2.has_value());
        QVERIFY(!low.lv1.has_value());
        QCOMPARE(low.picture2.top, 1200);
        QVERIFY(!layout::调整界面(300, 9000, 3000, 330).lv2.has_value());  // too narrow

        const struct {
            int top, height, dragged, clicked;
        } splits[] = {
            {1000, 9000, 1200, 7000}, {3000, 9000, 3000, 7000}, {4500, 9000, 4500, 7000},
            {4501, 9000, 4501, 1200}, {8000, 9000, 7000, 1200}, {1100, 3000, 1000, 1000},  // H - 2000 wins
        };
        for (const auto& s : splits) {
            QCOMPARE(layout::splitAfterDrag(s.top, s.height), s.dragged);
            QCOMPARE(layout::splitAfterImage2Click(s.top, s.height), s.clicked);
        }

        // A remembered share of the height is used when both lists keep their least height.
        const struct {
            double share;
            int height, split;
        } starts[] = {
            {0.25, 9000, 2250},   // both lists tall enough
            {0.5, 20000, 10000},  // a share from a small window, on a maximised one
            {0.9, 9000, 3000},    // the file list would be too short: a third
            {0.1, 9000, 3000},    // the catalogue would be too short
            {0.25, 3000, 1000},   // a low window: a third
            {0.0, 9000, 3000},    // none remembered
            {1.5, 9000, 3000},    // no share
        };
        for (const auto& s : starts)
            QCOMPARE(layout::splitAtStartup(s.share, s.height, 330, 900), s.split);
    }

    void windowResizeDragAndImage2() {
        test::TestContext ctx;
        MainWindow window(ctx.context);
        window.resize(twipsToPixels(&window, 14625), twipsToPixels(&window, 9330));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* p1 = window.findChild<QWidget*>(QStringLiteral("P1"));
        auto* image2 = window.findChild<QLabel*>(QStringLiteral("Image2"));
        QVERIFY(p1 && image2);
        const auto p1Top = [&] { return twips(&window, p1->y()); };
        const int height = twips(&window, window.frameGeometry().height());
        QVERIFY(std::abs(p1Top() - height / 3) <= 15);
        QVERIFY(window.lv2()->geometry().bottom() < p1->y());
        QVERIFY(window.lv1()->y() > p1->y() + p1->height());

        drag(p1, -5000);
        QVERIFY(std::abs(p1Top() - 1200) <= 15);
        drag(p1, 5000);
        QVERIFY(std::abs(p1Top() - (height - 2000)) <= 15);
        QVERIFY(window.lv2()->geometry().bottom() < p1->y());

        // From the lower limit a click goes up to 1200, the next down again.
        click(image2);
        QVERIFY(std::abs(p1Top() - 1200) <= 15);
        click(image2);
        QVERIFY(std::abs(p1Top() - (height - 2000)) <= 15);

        // Any resize puts the split back at a third of the height.
        window.resize(window.width(), window.height() + 60);
        QTRY_VERIFY(std::abs(p1Top() - twips(&window, window.frameGeometry().height()) / 3) <= 15);

        // A too-small window leaves the file list where it was.
        const QRect lv1 = window.lv1()->geometry();
        window.resize(window.width(), twipsToPixels(&window, 2500));
        QTRY_VERIFY(window.lv1()->geometry() == lv1);

        // The size and the split are kept for the next run.
        QTRY_VERIFY(ctx.settings.values.count("MainWindow/splitShare") == 1);
        QVERIFY(!ctx.settings.values["MainWindow/geometry"].empty());
    }

    // The split of the last run returns as a share of the height; one that would leave a list a
    // row or two, and any split after a minimised window is restored, is a third of the height.
    void rememberedSplitIsUsedAtStartUp() {
        const struct {
            const char* share;
            double expected;  // of the window's height
        } cases[] = {{"0.25", 0.25}, {"0.6", 0.6}, {"0.95", 1.0 / 3}, {"0.02", 1.0 / 3}, {"2000", 1.0 / 3}};
        for (const auto& c : cases) {
            test::TestContext ctx;
            ctx.settings.values["MainWindow/splitShare"] = c.share;
            MainWindow window(ctx.context);
            window.resize(twipsToPixels(&window, 14625), twipsToPixels(&window, 9330));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* p1 = window.findChild<QWidget*>(QStringLiteral("P1"));
            const int height = window.frameGeometry().height();
            QVERIFY2(std::abs(p1->y() - height * c.expected) <= 2, c.share);
        }

        test::TestContext ctx;
        ctx.settings.values["MainWindow/splitShare"] = "0.25";
        MainWindow window(ctx.context);
        window.resize(twipsToPixels(&window, 14625), twipsToPixels(&window, 9330));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showMinimized();
        window.showNormal();
        window.resize(window.width(), window.height() + 30);
        auto* p1 = window.findChild<QWidget*>(QStringLiteral("P1"));
        QTRY_VERIFY(std::abs(p1->y() - window.frameGeometry().height() / 3.0) <= 2);
        // The share is kept for the next run.
        QTRY_VERIFY(ctx.settings.values.count("MainWindow/splitShare") == 1);
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
