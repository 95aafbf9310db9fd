#pragma once

#include <QObject>
#include <functional>

namespace foldrune {

class MainWindow;
struct StatsCommand;

// Runs the ten catalogue statistics commands of the main window: the busy panel over the
// catalogue, the loop on the worker, each row's placeholder and value written as they come, the
// columns sized at the end and the completion text. Wires the menu items itself.
class StatsRunner : public QObject {
    Q_OBJECT
  public:
    explicit StatsRunner(MainWindow& window);

    // Runs a command; then, when it has finished, `then` (if any). Refused while another job runs.
    bool run(const StatsCommand& command, std::function<void()> then = {});

  private:
    MainWindow& window_;
};

}  // namespace foldrune
