// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <atomic>
#include <functional>

#include "context/StatusText.h"

class QLabel;
class QPushButton;
class QTimer;

namespace foldrune {

// A busy panel (Picture3 over the catalogue, Picture1 over the file list): a panel with a red
// centred label, a progress line below it, and a narrow stop button along its right edge that
// raises the stop flag it was given. Its colours follow the palette: white and red on a light one.
class BusyPanel : public QFrame {
    Q_OBJECT
  public:
    using Counts = StatusText::Counts;

    BusyPanel(const QString& name, const QString& labelName, const QString& buttonName,
              const QString& designText, std::atomic<bool>& stop, QWidget* parent);

    QLabel* label() const { return label_; }
    QLabel* progress() const { return progress_; }
    QPushButton* stopButton() const { return stop_; }

    // Brings the panel to the front with the command's text and shows it. The progress line shows
    // what counts gives (folders and files counted so far, once there are any) and the seconds
    // since the panel was shown, refreshed a few times a second while it is shown.
    void showWith(const QString& text, std::function<Counts()> counts = {});

    // The progress line for these counts and seconds.
    static QString progressText(const Counts& counts, qint64 seconds);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void applyColours();
    void showProgress();

    QLabel* label_;
    QLabel* progress_;
    QPushButton* stop_;
    QTimer* ticker_;
    QElapsedTimer shownFor_;
    std::function<Counts()> counts_;
};

}  // namespace foldrune
