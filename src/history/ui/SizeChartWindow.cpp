// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/ui/SizeChartWindow.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QShortcut>
#include <QVBoxLayout>
#include <QValueAxis>

#include "history/SizeAxis.h"
#include "text/SizeFormat.h"
#include "widgets/AccessibleWindow.h"
#include "widgets/Fonts.h"
#include "widgets/Twips.h"

namespace foldrune {

namespace {

// Draws one folder's size history as a line chart, with a summary of the newest figure below it.
// sizeScaleFor() is asked once, and its unit both divides the plotted values and names the size
// axis, so the line and the labels agree. The points must be in time order and not empty, because
// the first and the last are taken as the ends of the time span. Their values are copied into the
// chart, so an open window does not follow later measurements.
constexpr qint64 kHourMs = 3600 * 1000;
constexpr qint64 kTwoDaysMs = 48 * kHourMs;

QDateTimeAxis* timeAxis(const std::vector<SizePoint>& points, QObject* parent) {
    auto* axis = new QDateTimeAxis(parent);
    qint64 first = points.front().takenAtMs;
    qint64 last = points.back().takenAtMs;
    // A span of exactly two days still shows the time of day; a longer one shows dates alone.
    axis->setFormat(last - first > kTwoDaysMs ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("MM-dd HH:mm"));
    // A margin either side, so the first and last points stand clear of the axes: an hour for
    // figures within the hour, else a thirtieth of the span.
    const qint64 margin = last - first < kHourMs ? kHourMs : (last - first) / 30;
    // Figures 30 hours apart get a margin of one hour on each side. A single figure has a span of
    // 0 and so stands in the middle of a two-hour axis instead of on an empty range.
    first -= margin;
    last += margin;
    axis->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    // One figure gives two ticks, three give four, and five or more give the limit of six.
    axis->setTickCount(std::min<int>(6, static_cast<int>(points.size()) + 1));
    axis->setTitleText(SizeChartWindow::tr("日期"));
    return axis;
}

QValueAxis* sizeAxis(const SizeScale& scale, QObject* parent) {
    auto* axis = new QValueAxis(parent);
    axis->setRange(scale.low, scale.high);
    // Moves the ends of the range to round tick values; the check after it keeps the axis from
    // starting below zero.
    axis->applyNiceNumbers();
    if (axis->min() < 0)
        axis->setMin(0);
    axis->setLabelFormat(QStringLiteral("%.2f"));
    axis->setTitleText(SizeChartWindow::tr("大小(%1)").arg(QString::fromUtf8(scale.unitName)));
    return axis;
}

}  // namespace

SizeChartWindow::SizeChartWindow(const std::string& folder, const std::vector<SizePoint>& points,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("sizeChartWindow"));
    // The window frees itself on closing, so whoever opened it must not use its pointer after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString path = QString::fromStdString(folder);
    setWindowTitle(tr("大小变化：%1").arg(path));
    exposeAsWindow(this);
    setFont(windowFont());

    const SizeScale scale = sizeScaleFor(points);
    auto* series = new QLineSeries;
    series->setName(path);
    series->setPointsVisible(true);
    // The time axis takes milliseconds since 1970 as x values. Sizes are divided by the unit: 1536
    // bytes are plotted as 1.5 when the unit is KB.
    for (const SizePoint& p : points)
        series->append(static_cast<qreal>(p.takenAtMs), static_cast<double>(p.bytes) / scale.unitBytes);

    auto* chart = new QChart;
    chart->legend()->hide();
    // The chart follows the window's light or dark palette.
    const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    // The chart owns the series from here on. A series can only be attached to axes of the same
    // chart, so series and axes are added before attachAxis() is called.
    chart->addSeries(series);
    QDateTimeAxis* x = timeAxis(points, chart);
    QValueAxis* y = sizeAxis(scale, chart);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);

    auto* view = new QChartView(chart, this);
    view->setObjectName(QStringLiteral("chartView"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(tr("大小变化图"));

    // The label formats this size by itself, so its unit can differ from that of the axis, which
    // follows the largest figure.
    const SizePoint& newest = points.back();
    auto* latest = new QLabel(
        tr("共 %1 次记录，最近一次 %2：%3")
            .arg(points.size())
            .arg(
                QDateTime::fromMSecsSinceEpoch(newest.takenAtMs).toString(QStringLiteral("yyyy-MM-dd HH:mm")))
            .arg(QString::fromStdString(格式化文件大小(static_cast<double>(newest.bytes)))),
        this);
    latest->setObjectName(QStringLiteral("summaryLabel"));

    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the chart all the extra height when the window grows.
    layout->addWidget(view, 1);
    layout->addWidget(latest);
    resize(twipsToPixels(this, 10000), twipsToPixels(this, 6500));
    // Escape closes it, as it closes the subfolder windows.
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);
}

}  // namespace foldrune
