/*
 * Picks 9-point fonts by trying family names in order against the installed ones, and styles title
 * labels. Each font function lists its preferred family under a Chinese and an English name, then
 * the shared fallbacks.
 */
#include "util/ui/Fonts.h"

#include <QFontDatabase>
#include <QLabel>
#include <QStringList>

namespace foldrune {

namespace {

QFont firstInstalled(const QStringList& families) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return QFont(family, 9);
    }
    // With none of the families installed, the application's default font is taken, still at 9
    // points.
    QFont font;
    font.setPointSize(9);
    return font;
}

const QStringList kCjkFallback = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                                  QStringLiteral("Noto Sans SC"), QStringLiteral("Droid Sans Fallback")};

}  // namespace

QFont windowFont() {
    return firstInstalled(QStringList{QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")} +
                          kCjkFallback);
}

QFont busyPanelFont() {
    return firstInstalled(QStringList{QStringLiteral("宋体"), QStringLiteral("SimSun")} + kCjkFallback);
}

// Starts from the label's own font and palette, so family, size and the other colour roles stay
// unchanged.
void makeTitleLabel(QLabel* label) {
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette navy = label->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    label->setPalette(navy);
}

}  // namespace foldrune
