// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <functional>

#include "report/ReportList.h"

namespace foldrune {

// Shows a ReportList in a Qt item view. The view asks only for the rows it paints, so the list's
// size does not matter. Selection lives in the ReportList; attach() keeps the view's selection model
// in step with it in both directions. Texts are never editable in place.
class ReportListModel : public QAbstractTableModel, private ReportListObserver {
    Q_OBJECT
  public:
    using IconProvider = std::function<QVariant(int image)>;
    // True for a row shown greyed (ReportList::dimmed); the view paints it in the disabled colour.
    static constexpr int kDimmedRole = Qt::UserRole + 1;
    // True for a cell that stands out (ReportList::emphasised); the view paints it in its own colour.
    static constexpr int kEmphasisRole = Qt::UserRole + 2;

    ReportListModel(ReportList& list, bool checkable, QObject* parent = nullptr);
    ~ReportListModel() override;

    ReportList& list() const { return list_; }
    void setIconProvider(IconProvider provider) { icons_ = std::move(provider); }
    // Keeps the view's selection and current row in step with the list's selected states.
    void attach(QItemSelectionModel* selection);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    void beginReset() override;
    void endReset() override;
    void beginInsert(std::size_t first, std::size_t last) override;
    void endInsert() override;
    void beginRemove(std::size_t first, std::size_t last) override;
    void endRemove() override;
    void rowsChanged(std::size_t first, std::size_t last) override;
    void selectionChanged() override;
    void beginReorder() override;
    void endReorder() override;

    void pushSelectionToView();
    void pullSelectionFromView(const QItemSelection& selected, const QItemSelection& deselected);

    ReportList& list_;
    bool checkable_;
    IconProvider icons_;
    QItemSelectionModel* selection_ = nullptr;
    bool syncing_ = false;
    bool selectionPushPending_ = false;
};

}  // namespace foldrune
