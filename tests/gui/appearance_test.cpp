// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in the desktop's colours and font sizes, offscreen: every text of the strip above
// the file list, the titles and the busy panels readable on a light and on a dark palette, the
// designed colours kept on the light one; at 16 pt (and, run again with QT_SCALE_FACTOR=2, at a
// scale of 2) the controls that hold text grow so that nothing overlaps. With FOLDRUNE_SCREENSHOTS
// set, a picture of each case is kept there for a reader to look at.
#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTranslator>
#include <cmath>

#include "TestContext.h"
#include "TestDir.h"
#include "TestEnv.h"
#include "app/MainWindow.h"
#include "context/BusyPanel.h"
#include "filelist/ui/ScanRunner.h"
#include "report/ui/ReportView.h"
#include "shell/DataFolder.h"
#include "shell/qt/Translations.h"

using namespace foldrune;

namespace {

// The sRGB curve is undone for each channel before the weighted sum, so black gives 0 and white 1.
// The dark grey 0x35 (53 / 255 = 0.208) comes to about 0.036, under the 0.1 that the tests below
// take as dark.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours (1 to 21), as the accessibility guidelines measure it.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Active and Inactive get the same colours, so a check reads the same whether or not the offscreen
// window has the focus. Text 0xEE on window 0x35 has a contrast of about 10.6, leaving room above
// the 4.5 asked for below.
QPalette darkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2A, 0x2A, 0x2A), text(0xEE, 0xEE, 0xEE);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Link, QColor(0x2A, 0x82, 0xDA));
        p.setColor(group, QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
    }
    return p;
}

// Read from the widget's palette, not from drawn pixels, so it tells what the widget is set to use
// in the role WindowText.
QColor textColour(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

QColor backgroundOf(const QWidget* w) {
    return w->palette().color(QPalette::Window);
}

// The main window with a scanned file list and the busy panel over the catalogue, as a reader of
// a screenshot should see them.
struct Shown {
    // Members are built in this order and destroyed in reverse: the window is constructed over
    // ctx.context, so ctx has to come first and go last.
    test::TestContext ctx;
    test::TestDir dir;
    MainWindow window{ctx.context};

    // The saved list is removed before load(), so the catalogue holds just the folder added here.
    // The first wait lets the work started by loading end before a scan is asked for, the second
    // lets the scan end before the counts are set by hand.
    Shown() {
        ::unlink(listFilePath().c_str());
        dir.write("files/报告.docx", std::string(3000, 'x'));
        dir.write("files/photo.jpg", std::string(50000, 'x'));
        dir.write("files/sub/notes.txt", "x");
        window.load();
        window.catalogue().appendFolder("文件", dir / "files/", true);
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitFor([this] { return !ctx.context.busy(); }));
        QVERIFY(window.scan().run({dir / "files/"}));
        QVERIFY(QTest::qWaitFor([this] { return !ctx.context.busy(); }));
        // Fixed counts, set after the scan so that it cannot overwrite them; the function given to
        // the panel below reads them back.
        ctx.context.status().counted(1234, 56789);
        window.picture3()->showWith(
            QCoreApplication::translate("foldrune::Stats", "正在统计全部目录的文件总数，请稍候......"),
            [this] { return ctx.context.status().counts(); });
        // Pending layout and paint events are handled here, before a test reads sizes and colours.
        QCoreApplication::processEvents();
    }
    // The body runs before the members are destroyed, so the panel is hidden while ctx, which its
    // count function reads through this object, still exists.
    ~Shown() { window.picture3()->hide(); }

    // Searches by object name at any depth. The tests use the result without a null check, so a
    // widget renamed in the window has to be renamed here too.
    QWidget* child(const char* name) const { return window.findChild<QWidget*>(QString::fromUtf8(name)); }

    // Does nothing unless FOLDRUNE_SCREENSHOTS names a folder. The scale becomes part of the file
    // name, so "dark" at a scale of 2 is kept as dark-scale2.png beside the unscaled dark.png.
    void keep(const QString& name) {
        const QString folder = qEnvironmentVariable("FOLDRUNE_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
        const QString file = folder + QStringLiteral("/") + name +
                             (scale.isEmpty() ? QString() : QStringLiteral("-scale") + scale) +
                             QStringLiteral(".png");
        QVERIFY2(window.grab().save(file), qPrintable(file));
    }
};

// Object names of the texts inside the strip Picture2. Label7 is left out because its designed
// colour is checked on its own.
const char* const kStripTexts[] = {"Label8", "Label9", "Label10", "Label3", "Label11", "Check1"};

}  // namespace

// Palette, font and translators belong to the whole application, so each test sets them before it
// builds its window, except where the change itself is tested, and cleanup() puts them back.
class AppearanceTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() {
        test::isolateUserFolders();
        lightPalette_ = QApplication::palette();
        font_ = QApplication::font();
    }
    // Runs after a failed test as well. Deleting a translator also removes it from the
    // application; the search finds those that are children of qApp.
    void cleanup() {
        QApplication::setPalette(lightPalette_);
        QApplication::setFont(font_);
        qDeleteAll(qApp->findChildren<QTranslator*>());
    }

    void lightPaletteKeepsTheDesignedColours() {
        // The designed colours are checked against white, so the test first makes sure that it
        // started from a light palette.
        QVERIFY(luminance(QApplication::palette().color(QPalette::Base)) > 0.5);
        Shown s;
        QWidget* strip = s.child("Picture2");
        QCOMPARE(backgroundOf(strip), QColor(Qt::white));
        for (const char* name : {"Label7", "Label1"})
            QCOMPARE(textColour(s.child(name)), QColor(0, 0, 0x80));
        // On white, a contrast of 4.5 means a luminance of at most 1.05 / 4.5 - 0.05, about 0.183.
        for (const char* name : kStripTexts)
            QVERIFY2(contrast(textColour(s.child(name)), Qt::white) >= 4.5, name);
        QCOMPARE(backgroundOf(s.window.picture3()), QColor(Qt::white));
        // Checked for equality, not contrast: pure red on white reaches 1.05 / 0.2626, about 4.0,
        // and would miss the 4.5 limit.
        QCOMPARE(textColour(s.window.picture3()->label()), QColor(Qt::red));
        s.keep(QStringLiteral("light"));
    }

    void darkPaletteKeepsEveryTextReadable() {
        QApplication::setPalette(darkPalette());
        Shown s;
        const QColor strip = backgroundOf(s.child("Picture2"));
        QVERIFY(luminance(strip) < 0.1);
        for (const char* name : kStripTexts)
            QVERIFY2(contrast(textColour(s.child(name)), strip) >= 4.5, name);
        QVERIFY(contrast(textColour(s.child("Label7")), strip) >= 4.5);
        // Label1 lies outside the strip, so its background is the window's.
        QVERIFY(contrast(textColour(s.child("Label1")), backgroundOf(&s.window)) >= 4.5);
        BusyPanel* panel = s.window.picture3();
        QVERIFY(contrast(textColour(panel->progress()), backgroundOf(panel)) >= 4.5);
        QVERIFY(contrast(textColour(panel->label()), backgroundOf(panel)) >= 4.5);
        s.keep(QStringLiteral("dark"));
    }

    // A desktop that switches to a dark theme while the program runs.
    void paletteChangesAreFollowed() {
        Shown s;
        // The window already exists here, unlike in the test before, so its widgets have to react
        // to the change instead of picking the colours at creation.
        QApplication::setPalette(darkPalette());
        QCoreApplication::processEvents();
        const QColor strip = backgroundOf(s.child("Picture2"));
        QVERIFY(luminance(strip) < 0.1);
        QVERIFY(contrast(textColour(s.child("Label8")), strip) >= 4.5);
        // The designed navy would be lost on a dark ground: against the grey 0x35 its contrast is
        // only about 1.3.
        QVERIFY(textColour(s.child("Label7")) != QColor(0, 0, 0x80));
        QVERIFY(luminance(backgroundOf(s.window.picture3())) < 0.1);
    }

    void largeFontGrowsTheControlsThatHoldText() {
        QFont big = QApplication::font();
        big.setPointSize(16);
        QApplication::setFont(big);
        Shown s;
        QCOMPARE(s.window.font().pointSize(), 16);
        // QRect::bottom() is the last row inside the widget. A label at y 10 with height 20 ends
        // at 29, so a list starting at 30 touches it without overlapping.
        const auto bottom = [](const QWidget* w) { return w->geometry().bottom(); };
        QWidget* strip = s.child("Picture2");
        QVERIFY(s.window.lv2()->y() > bottom(s.child("Label1")));
        QVERIFY(s.window.lv2()->y() > bottom(s.child("Label2")));
        QVERIFY(strip->height() >= strip->sizeHint().height());
        QVERIFY(s.window.lv1()->y() > bottom(strip));
        for (const char* name : kStripTexts) {
            const QWidget* text = s.child(name);
            // A child's geometry is in its parent's coordinates, so comparing it with the strip's
            // own rect() holds for direct children of the strip.
            QVERIFY2(strip->rect().contains(text->geometry()), name);
            QVERIFY2(text->height() >= text->sizeHint().height(), name);
        }
        BusyPanel* panel = s.window.picture3();
        QLabel* label = panel->label();
        // The text may wrap, so the height needed is asked for the width the label really has.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        QVERIFY(panel->progress()->width() >= panel->progress()->sizeHint().width());
        QVERIFY(panel->stopButton()->width() >=
                panel->stopButton()->fontMetrics().horizontalAdvance(panel->stopButton()->text()));
        // The rows fit their text.
        QVERIFY(s.window.lv1()->verticalHeader()->defaultSectionSize() >=
                s.window.lv1()->fontMetrics().height());
        s.keep(QStringLiteral("16pt"));
    }

    // The English texts, longer than the Chinese ones, still fit the strip and the busy panel.
    void englishTextsFit() {
        QCOMPARE(installTranslations(*qApp, QLocale(QStringLiteral("en_US"))), QStringLiteral("en"));
        Shown s;
        QWidget* strip = s.child("Picture2");
        // Proves that the English text is in use; otherwise the size checks below could pass on
        // the shorter Chinese ones.
        QCOMPARE(s.child("Check1")->property("text").toString(),
                 QStringLiteral("Clear the list before each scan"));
        for (const char* name : kStripTexts) {
            const QWidget* text = s.child(name);
            QVERIFY2(strip->rect().contains(text->geometry()), name);
            QVERIFY2(text->width() >= text->sizeHint().width(), name);
        }
        QPushButton* stop = s.window.picture3()->stopButton();
        QVERIFY(stop->width() >= stop->fontMetrics().horizontalAdvance(stop->text()));
        s.keep(QStringLiteral("english"));
    }

    // The line of an empty catalogue, in the palette's colour for such hints.
    void emptyCatalogue() {
        ::unlink(listFilePath().c_str());
        // Built without Shown, which would add a folder and scan it.
        test::TestContext ctx;
        MainWindow window(ctx.context);
        window.load();
        window.resize(1000, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitFor([&ctx] { return !ctx.context.busy(); }));
        QVERIFY(!window.lv2()->emptyText().isEmpty());
        const QString folder = qEnvironmentVariable("FOLDRUNE_SCREENSHOTS");
        // This file name carries no scale, so a scaled run is kept from overwriting the picture of
        // the unscaled one.
        if (!folder.isEmpty() && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
            QDir().mkpath(folder);
            QVERIFY(window.grab().save(folder + QStringLiteral("/empty.png")));
        }
    }

  private:
    // Taken in initTestCase(), before a test has changed them, and restored after each one.
    QPalette lightPalette_;
    QFont font_;
};

QTEST_MAIN(AppearanceTest)
#include "appearance_test.moc"
