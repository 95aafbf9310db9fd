// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramIcon.h"

#include <QFile>

namespace foldrune {

QIcon programIcon(const QIcon& fallback) {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // One arg call fills both %1 marks, so size 16 names the 16x16 folder.
        const QString file = QStringLiteral(":/icons/%1x%1/apps/foldrune.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    // With no file added the icon has no sizes, so fallback is returned.
    return icon.availableSizes().isEmpty() ? fallback : icon;
}

}  // namespace foldrune
