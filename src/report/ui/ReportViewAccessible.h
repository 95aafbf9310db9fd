// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class QAccessibleInterface;
class QObject;
class QString;

namespace foldrune {

class ReportView;

// What assistive technology sees of a ReportView: a table of cells under one row of column
// headers, numbered as the view numbers them in its own accessibility events (a column for the
// hidden row headers included). Beyond the stock table, the toggle action of a cell with a check
// box checks or unchecks the row, as Space does, instead of changing the selection.
class ReportViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit ReportViewAccessible(ReportView* view);
    ~ReportViewAccessible() override;

    // Makes Qt build this interface for every ReportView; called once by the view.
    static void install();

    void* interface_cast(QAccessible::InterfaceType t) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

  private:
    ReportView* view() const;
    // The child number of a cell: row -1 is the column headers, column -1 the row headers.
    int indexOf(int row, int column) const;
    void forgetChildren();

    mutable QHash<int, QAccessible::Id> children_;
};

}  // namespace foldrune
