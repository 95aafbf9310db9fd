// SPDX-License-Identifier: GPL-3.0-or-later
#include "treemap/ui/MapRenderer.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>

#include "treemap/CushionPainter.h"

namespace foldrune {

namespace {

// Draws map frames on a thread of its own. request() and cancel() change a single pending slot and
// raise the serial under the mutex; run() takes the slot, draws without the lock and posts the
// frame to this object's thread only if its serial is still the newest. A newer request therefore
// replaces a waiting one and cuts short the one being drawn.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The thread starts at once, so the members run() uses must be constructed before thread_.
MapRenderer::MapRenderer(QObject* parent) : QObject(parent), thread_([this] { run(); }) {}

MapRenderer::~MapRenderer() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        quit_ = true;
        pending_.reset();
    }
    cancel_ = true;
    wake_.notify_one();
    thread_.join();
}

std::uint64_t MapRenderer::request(std::shared_ptr<const SpaceTree> tree, std::uint32_t folder, QSize size,
                                   qreal ratio) {
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(mutex_);
        serial = ++serial_;
        // From logical to device pixels: 300 × 200 at ratio 1.5 becomes 450 × 300.
        const QSize pixels = (QSizeF(size) * ratio).toSize();
        pending_ = Request{std::move(tree), folder, pixels, ratio, serial};
        // Raised under the lock; later, it could hit the worker after it had taken this very
        // request and cleared the flag.
        cancel_ = true;  // the frame being drawn is stale
    }
    wake_.notify_one();
    return serial;
}

void MapRenderer::cancel() {
    {
        std::lock_guard lock(mutex_);
        // Makes a frame that is finished but not yet posted fail the serial test in run().
        ++serial_;
        pending_.reset();
        cancel_ = true;
    }
}

void MapRenderer::run() {
    for (;;) {
        Request r;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            if (quit_)
                return;
            r = std::move(*pending_);
            pending_.reset();
            cancel_ = false;
        }
        std::shared_ptr<MapFrame> frame = draw(r);
        if (!frame)
            continue;
        std::lock_guard lock(mutex_);
        if (frame->serial != serial_ || quit_)
            continue;
        // Dropped by Qt when this object is gone first.
        QMetaObject::invokeMethod(
            this,
            [this, frame = std::shared_ptr<const MapFrame>(std::move(frame))] { Q_EMIT frameReady(frame); },
            Qt::QueuedConnection);
    }
}

std::shared_ptr<MapFrame> MapRenderer::draw(const Request& r) {
    auto frame = std::make_shared<MapFrame>();
    frame->tree = r.tree;
    frame->serial = r.serial;
    const SpaceTree& tree = *r.tree;
    // At least one pixel each way, even for an empty widget.
    const int width = std::max(1, r.pixels.width()), height = std::max(1, r.pixels.height());
    auto start = std::chrono::steady_clock::now();
    frame->legend = biggestTypes(tree, r.folder);
    frame->palette = MapPalette::forLegend(tree, frame->legend);
    LayoutOptions options;
    // The same smallest tiles, in logical pixels, on a screen of any pixel ratio.
    options.minArea *= r.ratio * r.ratio;
    // At ratio 2 the side of 4 becomes 8 and the area of 3 becomes 12.
    options.minSide *= r.ratio;
    frame->layout = layoutSquarified(tree, r.folder, width, height, options, &cancel_);
    frame->layoutSeconds = secondsSince(start);
    if (frame->layout.cancelled)
        return nullptr;
    start = std::chrono::steady_clock::now();
    frame->image = QImage(width, height, QImage::Format_RGB32);
    if (frame->image.isNull())
        return nullptr;
    // The row stride is passed in pixels, four bytes each in this format.
    if (!paintCushions(tree, frame->layout, frame->palette,
                       reinterpret_cast<std::uint32_t*>(frame->image.bits()),
                       static_cast<int>(frame->image.bytesPerLine() / 4), &cancel_))
        return nullptr;
    frame->image.setDevicePixelRatio(r.ratio);
    frame->paintSeconds = secondsSince(start);
    return frame;
}

}  // namespace foldrune
