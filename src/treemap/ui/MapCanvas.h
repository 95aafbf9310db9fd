// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "treemap/ui/MapRenderer.h"

namespace foldrune {

// The map of the space map window: shows the last frame drawn, stretched to the widget's size until a
// frame of that size comes, outlines the tile under the mouse and tells the window where the mouse
// is and what it does there.
class MapCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit MapCanvas(QWidget* parent = nullptr);

    void setFrame(std::shared_ptr<const MapFrame> frame);
    const MapFrame* frame() const { return frame_.get(); }
    // The tiles under a point of the widget, outermost first (MapLayout::tilesAt).
    std::vector<std::uint32_t> tilesAt(QPoint pos) const;
    // The point of the widget at the middle of tile i of the frame shown.
    QPoint centreOf(std::uint32_t tile) const;

  Q_SIGNALS:
    void hovered(QPoint pos);
    void left();
    void clicked(QPoint pos);
    void doubleClicked(QPoint pos);
    void resized();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Frame pixels per widget pixel, across and down.
    QPointF scale() const;

    std::shared_ptr<const MapFrame> frame_;
    std::uint32_t hover_ = 0xFFFFFFFFu;  // the tile outlined
};

}  // namespace foldrune
