// SPDX-License-Identifier: GPL-3.0-or-later
#include "subfolders/ui/SubfolderWindow.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <tuple>

#include "context/AppContext.h"
#include "context/ListExport.h"
#include "context/WindowJobs.h"
#include "filelist/ApplyScan.h"
#include "report/ReportListModel.h"
#include "report/ui/ColumnSizing.h"
#include "report/ui/ReportView.h"
#include "subfolders/ui/SubfolderWindows.h"
#include "subfolders/ui/WindowParts.h"
#include "text/Translate.h"
#include "widgets/AccessibleWindow.h"
#include "widgets/Fonts.h"

namespace foldrune {

// The root starts unchecked, since nothing has been listed yet; showScan replaces it with the
// folder as found. It is built from the member folder_, because the parameter has been moved from
// by then, so folder_ must stay declared before root_.
template <class Rows>
SubfolderWindow<Rows>::SubfolderWindow(AppContext& context, SubfolderWindows& windows, std::string folder,
                                       const QString& name, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      context_(context),
      windows_(windows),
      folder_(std::move(folder)),
      root_(fs::ScanRoot::unchecked(folder_)) {
    setObjectName(name);
    exposeAsWindow(this);
    // Closing the window also frees it, so code that keeps a pointer to one needs a QPointer, as
    // SubfolderWindows does.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont());
    jobs_ = new WindowJobs(context_, this);
}

template <class Rows>
SubfolderWindow<Rows>::~SubfolderWindow() {
    // The view goes before the model it shows, and both before the rows.
    delete lv1_;
    delete model_;
}

template <class Rows>
bool SubfolderWindow<Rows>::running() const {
    return jobs_->running();
}

template <class Rows>
void SubfolderWindow<Rows>::停止() {
    // The flag belongs to the context and not to this window, so the button ends whatever running
    // work tests it, also work begun elsewhere.
    context_.stopFlag() = true;
}

template <class Rows>
void SubfolderWindow<Rows>::buildList(bool checkable, const QString& accessibleName) {
    // The model refers to the member rows_ and holds no copy, which is why showScan replaces the
    // contents of rows_ and never the object.
    std::tie(lv1_, model_) = makeList(rows_, checkable, this);
    lv1_->setAccessibleName(accessibleName);
}

template <class Rows>
QMenu* SubfolderWindow<Rows>::buildPopup() {
    QMenu* under = nullptr;
    std::tie(menuLV1_, under) = makePopup(this);
    return under;
}

template <class Rows>
void SubfolderWindow<Rows>::bindPopup(const char* exportTitle, const char* exportFile) {
    menuLV1_->addSeparator();
    addItem(menuLV1_, "menu导出为CSV文件",
            QT_TRANSLATE_NOOP("foldrune::SubfolderWindows", "导出为CSV文件..."));
    // The last member is a condition on the command: there must be at least one row to export.
    commands_.add(Command{QStringLiteral("menu导出为CSV文件"),
                          [this, exportTitle, exportFile] { exportList(exportTitle, exportFile); }, false,
                          [this] { return rows_.count() > 0; }});
    // These two may run while the worker is busy, because opening a window does not need it. With
    // no row selected the key is empty and the open call does nothing.
    commands_.add(
        "menu全部子文件夹", [this] { windows_.openAll(selectedKey()); }, true);
    commands_.add(
        "menu全部空子文件夹", [this] { windows_.openEmpty(selectedKey()); }, true);
    bindMenus(this, commands_, context_.jobs());
    connect(lv1_, &ReportView::rightPressed, menuLV1_, [this](const QPoint& at) { menuLV1_->popup(at); });
}

template <class Rows>
void SubfolderWindow<Rows>::exportList(const char* title, const char* file) {
    if (context_.busy() || rows_.count() == 0)
        return;
    // The key column's lambda holds a bare pointer into the copy. The copy itself is handed over
    // as the last member of the export's data and keeps that pointer and the list reference valid
    // until the export is done.
    std::shared_ptr<const TextReportList> copy = copyTexts(rows_);
    std::vector<CsvExtraColumn> extra = {{QT_TRANSLATE_NOOP("foldrune::Columns", "完整路径"),
                                          [list = copy.get()](std::size_t pos) { return list->key(pos); },
                                          true}};
    exportListAsCsv(context_, this, nullptr,
                    {*copy, std::move(extra), translated("foldrune::SubfolderWindows", title),
                     translated("foldrune::SubfolderWindows", file), copy});
}

template <class Rows>
std::string SubfolderWindow<Rows>::selectedKey() const {
    // Positions count from 1, so 0 means that no row is selected.
    const std::size_t pos = rows_.selectedPosition();
    return pos == 0 ? std::string() : rows_.key(pos);
}

template <class Rows>
void SubfolderWindow<Rows>::showScan(Rows& staged, std::uint64_t leftOut) {
    // The root is taken anew with every listing, so that a later delete starts from the folder
    // these rows were read from.
    root_ = fs::ScanRoot::of(folder_);
    rows_.replaceRows(staged);
    context_.status().setNow(
        QString::fromStdString(scanDoneStatus(QDateTime::currentSecsSinceEpoch(), {}, leftOut)));
    label3_->setText(QString::number(rows_.count()));
    autoSizeColumnsInTurns(lv1_);
}

template <class Rows>
void SubfolderWindow<Rows>::closeEvent(QCloseEvent* event) {
    jobs_->close();
    QWidget::closeEvent(event);
}

// The member definitions live in this source file, so each kind of list needs an instantiation
// here, paired with the extern declaration in the header.
template class SubfolderWindow<SubfolderList>;
template class SubfolderWindow<EmptyFolderList>;

}  // namespace foldrune
