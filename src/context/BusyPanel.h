#pragma once

#include <QFrame>
#include <atomic>

class QLabel;
class QPushButton;

namespace foldrune {

// A busy panel (Picture3 over the catalogue, Picture1 over the file list): a white panel with a
// red centred label and a narrow stop button along its right edge that raises the stop flag it was given.
class BusyPanel : public QFrame {
    Q_OBJECT
  public:
    BusyPanel(const QString& name, const QString& labelName, const QString& buttonName,
              const QString& designText, std::atomic<bool>& stop, QWidget* parent);

    QLabel* label() const { return label_; }
    QPushButton* stopButton() const { return stop_; }

    // Brings the panel to the front with the command's text and shows it.
    void showWith(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* label_;
    QPushButton* stop_;
};

}  // namespace foldrune
