// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QStringList>
#include <algorithm>

#include "widgets/Colours.h"

namespace foldrune {

namespace {

constexpr double kDesignedPointSize = 9.0;

// The desktop's font (its size, weight and hinting) in the first installed family of the list.
QFont firstInstalled(const QStringList& families) {
    QFont font = QApplication::font();
    const QStringList installed = QFontDatabase::families();
    // The list's order is the preference; with none of them installed, the desktop's font is
    // returned with its own family.
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font.setFamilies({family});
            break;
        }
    }
    return font;
}

const QStringList kCjkFallback = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                                  QStringLiteral("Noto Sans SC"), QStringLiteral("Droid Sans Fallback")};

// The role that draws text on a background role.
QPalette::ColorRole textRoleOn(QPalette::ColorRole background) {
    return background == QPalette::Base ? QPalette::Text : QPalette::WindowText;
}

}  // namespace

QFont windowFont() {
    return firstInstalled(QStringList{QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")} +
                          kCjkFallback);
}

QFont busyPanelFont() {
    return firstInstalled(QStringList{QStringLiteral("宋体"), QStringLiteral("SimSun")} + kCjkFallback);
}

double fontScale(const QFont& font) {
    double points = font.pointSizeF();
    // A font set in pixels reports a point size of -1; it is converted as at 96 DPI, so 16 px
    // gives 12 pt and a scale of 12 / 9 = 1.33.
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() * 72.0 / 96.0;
    return std::max(1.0, points / kDesignedPointSize);
}

void makeTitleLabel(QLabel* label, QPalette::ColorRole background) {
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    const auto apply = [label, background] {
        // Read from the application's palette, not the label's: the label's WindowText holds the
        // colour set by the previous run, so navy would survive a switch to a dark theme.
        const QPalette app = applicationPalette();
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText,
                     isLight(app.color(background)) ? QColor(0, 0, 0x80) : app.color(textRoleOn(background)));
        label->setPalette(pal);
    };
    apply();
    // The hook that keeps this lambda is a child of label, so the captured pointer is not used
    // after label is gone.
    followPalette(label, apply);
}

}  // namespace foldrune
