// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "treemap/KindLegend.h"
#include "treemap/MapLayout.h"
#include "treemap/SpaceTree.h"

namespace foldrune {

// A drawn map: the layout of a folder of a tree at one size, its picture, and its legend.
struct MapFrame {
    std::shared_ptr<const SpaceTree> tree;
    MapLayout layout;  // in the picture's pixels
    QImage image;      // device pixels, with the screen's pixel ratio
    std::vector<LegendEntry> legend;
    MapPalette palette;
    std::uint64_t serial = 0;
    double layoutSeconds = 0, paintSeconds = 0;
};

// Lays out and paints maps on a thread of its own, from a tree no one changes: the interface
// thread only asks and shows what comes back. A newer request cancels the one being drawn, so a
// resize drawn in steps ends with the last size. The thread reads nothing but the tree it was
// given, so a map is drawn while the program's worker runs another operation.
class MapRenderer : public QObject {
    Q_OBJECT
  public:
    explicit MapRenderer(QObject* parent = nullptr);
    ~MapRenderer() override;

    // Asks for a map of folder at size (logical pixels) and pixel ratio; answers its serial.
    std::uint64_t request(std::shared_ptr<const SpaceTree> tree, std::uint32_t folder, QSize size,
                          qreal ratio);
    // Drops the request being drawn, if any.
    void cancel();

  Q_SIGNALS:
    // On the interface thread: the frame of the newest request.
    void frameReady(std::shared_ptr<const MapFrame> frame);

  private:
    struct Request {
        std::shared_ptr<const SpaceTree> tree;
        std::uint32_t folder = 0;
        QSize pixels;
        qreal ratio = 1;
        std::uint64_t serial = 0;
    };

    void run();
    std::shared_ptr<MapFrame> draw(const Request& r);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;
    bool quit_ = false;
    std::uint64_t serial_ = 0;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

}  // namespace foldrune
