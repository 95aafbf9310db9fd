// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar of the main window, built from one table in menu order.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtGlobal>

#include "app/MainWindow.h"
#include "report/ui/ReportView.h"
#include "widgets/MenuKeys.h"

namespace foldrune {

namespace {

// level 0: a menu of the menu bar; 1: an item of it; 2: an item of the submenu above. The captions
// are put into the interface's language when the menus are built.
// A row with a caption but children below is a submenu; an empty name is a separator.
struct MenuRow {
    // Also the index into parents in buildMenus(), so it must stay within 0 to 2.
    int level;
    // Becomes the object name by which action() and menu() find the entry, and matches the name a
    // command is registered under. Renaming a row means changing those places too.
    const char* name;
    // Source text marked for translation in the foldrune::MainWindow context, the one tr()
    // searches. An "&" makes the next character the menu's access key.
    const char* caption;
};

// Row order is structure: a submenu row must be followed directly by its level 2 rows, and the
// next level 1 row returns to the menu above. For example, menu查看文件夹 takes the two rows after it,
// and the separator that follows belongs to menu_LV2 again.
constexpr MenuRow kMenus[] = {
    {0, "menu_LV2", QT_TRANSLATE_NOOP("foldrune::MainWindow", "文件夹列表(&D)")},
    {1, "menu添加文件夹", QT_TRANSLATE_NOOP("foldrune::MainWindow", "添加文件夹")},
    {1, "menu_扫描加入所有电脑用户", QT_TRANSLATE_NOOP("foldrune::MainWindow", "扫描加入所有电脑用户")},
    {2, "menu_用户目录", QT_TRANSLATE_NOOP("foldrune::MainWindow", "用户目录")},
    {2, "menu_文档目录", QT_TRANSLATE_NOOP("foldrune::MainWindow", "文档目录")},
    {2, "menu_IE缓存目录", QT_TRANSLATE_NOOP("foldrune::MainWindow", "IE缓存目录")},
    {2, "menu_桌面目录", QT_TRANSLATE_NOOP("foldrune::MainWindow", "桌面目录")},
    {2, "menu_图片目录", QT_TRANSLATE_NOOP("foldrune::MainWindow", "图片目录")},
    {2, "menu临时目录", QT_TRANSLATE_NOOP("foldrune::MainWindow", "临时目录")},
    {1, "", ""},
    {1, "menu_移走文件夹", QT_TRANSLATE_NOOP("foldrune::MainWindow", "移走文件夹")},
    {1, "menu编辑文件夹", QT_TRANSLATE_NOOP("foldrune::MainWindow", "编辑文件夹")},
    {1, "", ""},
    {1, "menu_打开目录", QT_TRANSLATE_NOOP("foldrune::MainWindow", "打开目录")},
    {1, "menu查看文件夹", QT_TRANSLATE_NOOP("foldrune::MainWindow", "查看该单个目录下")},
    {2, "menu_全部子文件夹", QT_TRANSLATE_NOOP("foldrune::MainWindow", "全部子文件夹")},
    {2, "menu_空子文件夹", QT_TRANSLATE_NOOP("foldrune::MainWindow", "全部空子文件夹")},
    {1, "", ""},
    {1, "menu选择全部", QT_TRANSLATE_NOOP("foldrune::MainWindow", "勾择全部")},
    {1, "menu全部不选", QT_TRANSLATE_NOOP("foldrune::MainWindow", "全部不勾选")},
    {1, "", ""},
    {1, "menu针对勾选目录", QT_TRANSLATE_NOOP("foldrune::MainWindow", "针对勾选目录")},
    {2, "menu扫描勾选的文件夹", QT_TRANSLATE_NOOP("foldrune::MainWindow", "扫描所有文件到下方列表")},
    {2, "menu刷新勾选目录大小", QT_TRANSLATE_NOOP("foldrune::MainWindow", "计算目录大小")},
    {2, "menu统计勾选目录的子目录数", QT_TRANSLATE_NOOP("foldrune::MainWindow", "统计子目录总数")},
    {2, "menu勾选目录统计文件总数", QT_TRANSLATE_NOOP("foldrune::MainWindow", "统计文件总数")},
    {2, "", ""},
    {2, "menu勾选目录统计下层子目录数", QT_TRANSLATE_NOOP("foldrune::MainWindow", "统计下层子目录数")},
    {2, "menu勾选目录统计下层文件数", QT_TRANSLATE_NOOP("foldrune::MainWindow", "统计下层文件数")},
    {1, "menu针对全部目录", QT_TRANSLATE_NOOP("foldrune::MainWindow", "针对全部目录")},
    {2, "menu刷新全部目录大小", QT_TRANSLATE_NOOP("foldrune::MainWindow", "计算目录大小")},
    {2, "menu刷新全部目录的子目录数", QT_TRANSLATE_NOOP("foldrune::MainWindow", "统计子目录总数")},
    {2, "menu全部目录统计文件总数", QT_TRANSLATE_NOOP("foldrune::MainWindow", "统计文件总数")},
    {2, "", ""},
    {2, "menu全部目录统计下层子目录数", QT_TRANSLATE_NOOP("foldrune::MainWindow", "统计下层子目录数")},
    {2, "menu全部目录统计下层文件数", QT_TRANSLATE_NOOP("foldrune::MainWindow", "统计下层文件数")},
    {1, "", ""},
    {1, "menu退出软件", QT_TRANSLATE_NOOP("foldrune::MainWindow", "退出软件")},
    {1, "", ""},
    {1, "menu导出文件夹列表", QT_TRANSLATE_NOOP("foldrune::MainWindow", "导出为CSV文件...")},
    {1, "menu查看大小变化", QT_TRANSLATE_NOOP("foldrune::MainWindow", "查看大小变化...")},
    {1, "menu排除规则", QT_TRANSLATE_NOOP("foldrune::MainWindow", "排除规则...")},
    {1, "menu查看目录空间分布图", QT_TRANSLATE_NOOP("foldrune::MainWindow", "查看空间分布图...")},

    {0, "menu_LV1", QT_TRANSLATE_NOOP("foldrune::MainWindow", "文件列表(&F)")},
    {1, "menu_打开所在目录", QT_TRANSLATE_NOOP("foldrune::MainWindow", "打开所在目录")},
    {1, "menu_打开文件", QT_TRANSLATE_NOOP("foldrune::MainWindow", "打开文件")},
    {1, "menu_用记事本打开文件", QT_TRANSLATE_NOOP("foldrune::MainWindow", "用记事本打开文件")},
    {1, "", ""},
    {1, "menu选择", QT_TRANSLATE_NOOP("foldrune::MainWindow", "选择")},
    {2, "menu_全选", QT_TRANSLATE_NOOP("foldrune::MainWindow", "全选")},
    {1, "menu选中项", QT_TRANSLATE_NOOP("foldrune::MainWindow", "选中项")},
    {2, "menu复制选中项到资源管理器", QT_TRANSLATE_NOOP("foldrune::MainWindow", "复制选中项到资源管理器")},
    {2, "menu移动选中的文件到", QT_TRANSLATE_NOOP("foldrune::MainWindow", "移动选中的文件到...")},
    {2, "menu_删除选中项", QT_TRANSLATE_NOOP("foldrune::MainWindow", "删除选中项")},
    {1, "menu清空列表", QT_TRANSLATE_NOOP("foldrune::MainWindow", "清空列表")},
    {1, "", ""},
    {1, "menu按条件选择", QT_TRANSLATE_NOOP("foldrune::MainWindow", "按条件选择...")},
    {1, "menu导出文件列表", QT_TRANSLATE_NOOP("foldrune::MainWindow", "导出为CSV文件...")},
    {1, "", ""},
    {1, "menu查找重复文件", QT_TRANSLATE_NOOP("foldrune::MainWindow", "查找重复文件...")},
    {1, "menu查看空间分布图", QT_TRANSLATE_NOOP("foldrune::MainWindow", "查看空间分布图...")},

    {0, "menu工具", QT_TRANSLATE_NOOP("foldrune::MainWindow", "工具(&T)")},
    {1, "menu在桌面创建快捷方式", QT_TRANSLATE_NOOP("foldrune::MainWindow", "在桌面创建快捷方式")},

    {0, "menu帮助", QT_TRANSLATE_NOOP("foldrune::MainWindow", "帮助(&H)")},
    {1, "menu关于", QT_TRANSLATE_NOOP("foldrune::MainWindow", "关于")},
    {1, "menu最新版本", QT_TRANSLATE_NOOP("foldrune::MainWindow", "最新版本")},
    {1, "menu使用方法", QT_TRANSLATE_NOOP("foldrune::MainWindow", "使用方法")},
    {1, "menuQuindlo软件", QT_TRANSLATE_NOOP("foldrune::MainWindow", "Quindlo软件")},
    {1, "menu定制软件", QT_TRANSLATE_NOOP("foldrune::MainWindow", "定制软件")},
};

// Taken from the array itself, so added or removed rows need no other change.
constexpr std::size_t kMenuCount = sizeof(kMenus) / sizeof(kMenus[0]);

// The keys of menu items, shown beside their captions: the item, its keys, and the list that must
// have the focus for them (none: anywhere in the window). Delete means one item in each list.
struct MenuKey {
    // Must name a plain item of kMenus; action() skips submenus and would return nullptr.
    const char* name;
    // One or more key sequences as text, separated by semicolons: "Return; Enter" covers the main
    // key and the keypad's.
    const char* keys;
    // The object name of a ReportView, compared with case: the lists are "LV2" and "Lv1", though
    // the second one's menu is "menu_LV1".
    const char* focusList;
};

// clang-format off
constexpr MenuKey kMenuKeys[] = {
    {"menu_移走文件夹", "Del", "LV2"},
    {"menu扫描勾选的文件夹", "F5", nullptr},
    {"menu退出软件", "Ctrl+Q", nullptr},
    {"menu_打开文件", "Return; Enter", "Lv1"},
    {"menu_全选", "Ctrl+A", "Lv1"},
    {"menu复制选中项到资源管理器", "Ctrl+C", "Lv1"},
    {"menu_删除选中项", "Del", "Lv1"},
};
// clang-format on

}  // namespace

// Walks kMenus once, adding each row to the most recent menu opened for its level, then assigns
// the keys in a second pass. The lists must already exist, since keys tied to a list look it up by
// name.
void MainWindow::buildMenus() {
    // parents[n] is the menu that receives rows of level n. Slot 0 stays unused because level 0
    // rows go to the menu bar.
    QMenu* parents[3] = {nullptr, nullptr, nullptr};
    for (std::size_t i = 0; i < kMenuCount; ++i) {
        const MenuRow& row = kMenus[i];
        const QString name = QString::fromUtf8(row.name);
        const QString caption = tr(row.caption);
        if (row.level == 0) {
            // Only slot 1 is replaced here. Slot 2 keeps the previous menu's last submenu, so a
            // level 2 row has to come after a submenu row of its own menu.
            parents[1] = menuBar()->addMenu(caption);
            parents[1]->setObjectName(name);
            // The menu and the action that opens it share one name, which is why action() has to
            // tell them apart.
            parents[1]->menuAction()->setObjectName(name);
            continue;
        }
        QMenu* parent = parents[row.level];
        // Tested before the search for children, so an empty name makes a separator whatever row
        // follows it.
        if (name.isEmpty()) {
            parent->addSeparator();
            continue;
        }
        // A row is a submenu exactly when the next row lies deeper: menu选择 (1) before menu_全选 (2)
        // is one, while menu_全选 before menu选中项 (1) is a plain item. The bound check keeps the last
        // row from reading past the table.
        const bool hasChildren = i + 1 < kMenuCount && kMenus[i + 1].level > row.level;
        if (hasChildren) {
            QMenu* sub = parent->addMenu(caption);
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            // For a level 1 row this fills slot 2, the last one. A level 2 row with children would
            // need a fourth slot, so the table must not nest deeper.
            parents[row.level + 1] = sub;
        } else {
            // Disabled until the command table gives it a command.
            QAction* item = parent->addAction(caption);
            item->setObjectName(name);
            item->setEnabled(false);
        }
    }
    // Runs after the loop above because action() can find only items that have been created.
    for (const MenuKey& key : kMenuKeys) {
        // list is null for a key that works anywhere, and equally when no ReportView has the given
        // name, so a misspelt name would lose the focus condition.
        QWidget* list = key.focusList ? findChild<ReportView*>(QString::fromUtf8(key.focusList)) : nullptr;
        setMenuKeys(action(QString::fromUtf8(key.name)), QString::fromUtf8(key.keys), this, list);
    }
}

// Searches all descendants by name and skips actions that open a menu, so asking for a submenu's
// name yields nullptr, as does an unknown name.
QAction* MainWindow::action(const QString& name) const {
    for (QAction* a : findChildren<QAction*>(name)) {
        if (!a->menu())
            return a;
    }
    return nullptr;
}

// Matches by type as well as name, so the menu's equally named action is not confused with it. An
// unknown name gives nullptr, and the right-click handlers use the result unchecked: menu_LV1 and
// menu_LV2 must stay in the table.
QMenu* MainWindow::menu(const QString& name) const {
    return findChild<QMenu*>(name);
}

}  // namespace foldrune
