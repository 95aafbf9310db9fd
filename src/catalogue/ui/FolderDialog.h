// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <string>

#include "catalogue/FolderEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace foldrune {

class FolderPicker;
class Prompter;

// The layout and buttons the add and edit dialogs share: a description box, a path box with its
// browse button, the confirm button and cancel. Subclasses say what confirming does.
class FolderDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialogs' size in twips.
    static constexpr int kWidthTwips = 10350;
    static constexpr int kHeightTwips = 2175;

    QLabel* Label1;         // 文件夹说明：
    QLabel* Label2;         // 文件夹路径：
    QLineEdit* Text1;       // the path
    QLineEdit* Text2;       // the description
    QPushButton* Command1;  // 指定: browse
    QPushButton* Command2;  // confirm, the default button (Enter)
    QPushButton* Command3;  // 取消, like Esc

  protected:
    FolderDialog(const char* caption, const char* confirmCaption, Catalogue& catalogue, FolderPicker& picker,
                 Prompter& prompter, QWidget* parent);

    // Runs the confirm button's checks and writes the row when they pass.
    virtual FolderEditVerdict confirm(const std::string& description, const std::string& pathText) = 0;

    void showEvent(QShowEvent* event) override;

    Catalogue& catalogue_;

  private:
    void browse();
    void confirmClicked();
    void centreOnScreen();

    FolderPicker& picker_;
    Prompter& prompter_;
};

}  // namespace foldrune
