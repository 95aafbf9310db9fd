// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop clipboard offscreen: a paste of files finds every format with its exact bytes.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include "shell/ClipboardPayload.h"
#include "shell/qt/QtClipboard.h"

using namespace foldrune;

class ClipboardTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void offersTheFilesInEveryFormat() {
        const std::vector<std::string> paths = {"/d/a b.txt", "/d/\xB6\xAB.doc", "/d/new\nline"};
        QtClipboard clipboard;
        QVERIFY(clipboard.setFiles(paths));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        for (const auto& [type, bytes] : fileCopyPayload(paths))
            QCOMPARE(data->data(QString::fromStdString(type)), QByteArray::fromStdString(bytes));
        QCOMPARE(data->data(QStringLiteral("x-special/gnome-copied-files")),
                 QByteArray("copy\nfile:///d/a%20b.txt\nfile:///d/%B6%AB.doc\nfile:///d/new%0Aline"));
        // Nothing selected: refused, the clipboard keeps what it had.
        QVERIFY(!clipboard.setFiles({}));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/uri-list")));
    }
};

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
