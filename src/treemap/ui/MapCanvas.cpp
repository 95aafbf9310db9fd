// SPDX-License-Identifier: GPL-3.0-or-later
#include "treemap/ui/MapCanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace foldrune {

// Paints the current frame and turns mouse events into signals that carry widget positions. Tiles
// are in frame pixels, so scale() links the two: tilesAt multiplies by it, centreOf and the
// outline divide. The outlined tile is an index into the current frame's tiles and loses its
// meaning when the frame changes.
MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mapCanvas"));
    setMouseTracking(true);
    // Qt does not clear the background then, so paintEvent has to cover the whole widget on both
    // of its paths.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 80);
}

void MapCanvas::setFrame(std::shared_ptr<const MapFrame> frame) {
    frame_ = std::move(frame);
    hover_ = 0xFFFFFFFFu;
    update();
}

QPointF MapCanvas::scale() const {
    if (!frame_ || width() <= 0 || height() <= 0)
        return {1, 1};
    return {static_cast<double>(frame_->layout.width) / width(),
            static_cast<double>(frame_->layout.height) / height()};
}

std::vector<std::uint32_t> MapCanvas::tilesAt(QPoint pos) const {
    if (!frame_)
        return {};
    // Half a pixel is added to test the pixel's centre: with a frame 400 wide on a widget 200
    // wide, x = 10 becomes 21.
    const QPointF s = scale();
    return frame_->layout.tilesAt(static_cast<float>((pos.x() + 0.5) * s.x()),
                                  static_cast<float>((pos.y() + 0.5) * s.y()));
}

QPoint MapCanvas::centreOf(std::uint32_t tile) const {
    if (!frame_ || tile >= frame_->layout.tiles.size())
        return {};
    const MapTile& t = frame_->layout.tiles[tile];
    const QPointF s = scale();
    return QPoint(static_cast<int>((t.x + t.w / 2) / s.x()), static_cast<int>((t.y + t.h / 2) / s.y()));
}

void MapCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!frame_ || frame_->image.isNull()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    // A frame of another size (a resize not drawn yet) is stretched meanwhile.
    p.drawImage(rect(), frame_->image);
    // The value for no tile, 0xFFFFFFFF, fails this test as well.
    if (hover_ < frame_->layout.tiles.size()) {
        const MapTile& t = frame_->layout.tiles[hover_];
        const QPointF s = scale();
        const QRectF r(t.x / s.x(), t.y / s.y(), t.w / s.x(), t.h / s.y());
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel inwards keeps the one-pixel line inside the tile.
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
    const std::vector<std::uint32_t> chain = tilesAt(event->position().toPoint());
    const std::uint32_t tile = chain.empty() ? 0xFFFFFFFFu : chain.back();
    // Repaints only when the tile changes, not on each move.
    if (tile != hover_) {
        hover_ = tile;
        update();
    }
    Q_EMIT hovered(event->position().toPoint());
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked(event->position().toPoint());
}

// Qt sends a press first, so clicked has been emitted before doubleClicked.
void MapCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked(event->position().toPoint());
}

void MapCanvas::leaveEvent(QEvent*) {
    hover_ = 0xFFFFFFFFu;
    update();
    Q_EMIT left();
}

void MapCanvas::resizeEvent(QResizeEvent*) {
    Q_EMIT resized();
}

}  // namespace foldrune
