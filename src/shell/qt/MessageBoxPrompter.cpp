#include "shell/qt/MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>

#include "shell/AppInfo.h"

namespace foldrune {

namespace {

QMessageBox::StandardButton ask(QWidget* owner, QMessageBox::Icon icon, const std::string& text,
                                QMessageBox::StandardButtons buttons) {
    // Without an owner of its own, a box opens over the window the user is working in.
    QMessageBox box(icon, QString::fromUtf8(kAppTitle), QString::fromStdString(text), buttons,
                    owner ? owner : QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void MessageBoxPrompter::error(const std::string& text) {
    ask(owner_, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool MessageBoxPrompter::question(const std::string& text) {
    return ask(owner_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompter::information(const std::string& text) {
    ask(owner_, QMessageBox::Information, text, QMessageBox::Ok);
}

}  // namespace foldrune
