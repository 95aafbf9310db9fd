// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/HeaderSort.h"

#include <QHeaderView>
#include <QObject>

#include "report/ReportList.h"
#include "report/ui/ReportView.h"

namespace foldrune {

namespace {

// Lives as a child of the view: the list's sort order and the click handler.
class HeaderSort : public QObject {
  public:
    HeaderSort(ReportView* view, ReportList& list, std::function<bool()> allowed)
        : QObject(view), list_(list), allowed_(std::move(allowed)) {
        view->header()->setSectionsClickable(true);
        connect(view->header(), &QHeaderView::sectionClicked, this, [this](int col) {
            if (allowed_ && !allowed_())
                return;
            sort_.click(list_, col);
        });
    }

  private:
    ReportList& list_;
    std::function<bool()> allowed_;
    ClickSort sort_;
};

}  // namespace

void sortOnHeaderClicks(ReportView* view, ReportList& list, std::function<bool()> allowed) {
    new HeaderSort(view, list, std::move(allowed));
}

}  // namespace foldrune
