// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/AccessibleWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace foldrune {

namespace {

constexpr const char* kWindowProperty = "foldruneAccessibleWindow";

QAccessibleInterface* windowInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Asked once per class of the object's hierarchy, most derived first; answer for that one.
    if (widget && widget->isWindow() && widget->property(kWindowProperty).toBool() &&
        className == QLatin1String(widget->metaObject()->className()))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

}  // namespace

void exposeAsWindow(QWidget* window) {
    static const bool installed = (QAccessible::installFactory(windowInterface), true);
    Q_UNUSED(installed);
    window->setProperty(kWindowProperty, true);
}

}  // namespace foldrune
