// What a screen reader says about each control. A control's accessible name replaces what it
// shows, so the buttons, options and the menu keep their captions as names and the two labels get only a
// description: their changing texts stay their names, and every change is announced.
#include "ui/browser_box.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/main_window.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace zhidu {

namespace {

void Describe(QWidget* control, const QString& name, const QString& description) {
    if (!name.isEmpty()) control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

} // namespace

void MainWindow::DescribeControls() {
    Describe(controls_.picture, QStringLiteral("知渡"), QStringLiteral("程序图标"));
    Describe(controls_.searchBox, QStringLiteral("搜索"),
             QStringLiteral("输入题目的一部分或各字的拼音首字母，按回车搜索；按下方向键进入搜索结果"));
    Describe(controls_.hitList, QStringLiteral("搜索结果"),
             QStringLiteral("选中一项，答案显示在标题栏；Ctrl+C 复制答案，Esc 回到搜索框，右键打开菜单"));
    Describe(controls_.countLabel, {}, QStringLiteral("搜索结果数量；点击导入题库"));
    Describe(controls_.statusLabel, {}, QStringLiteral("状态信息；点击查看使用说明"));
    Describe(controls_.advancedButton, {}, QStringLiteral("显示或隐藏高级功能"));
    Describe(controls_.checkButton, {}, QStringLiteral("载入核对题库"));
    Describe(controls_.duplicatesButton, {}, QStringLiteral("按拼音首字母统计重复的题目"));
    Describe(controls_.letterListButton, {}, QStringLiteral("逐条审阅重复的题目"));
    Describe(controls_.saveButton, {}, QStringLiteral("保存当前题库"));
    Describe(controls_.enterButton, {}, QStringLiteral("把新题目和答案录入题库"));
    Describe(controls_.rawOption, {}, QStringLiteral("列出每一条搜索结果"));
    Describe(controls_.filterOption, {}, QStringLiteral("相同的搜索结果只列一次"));
    Describe(controls_.questionBox, QStringLiteral("新题目"),
             QStringLiteral("要录入的题目；单击粘贴，双击清空"));
    Describe(controls_.answerBox, QStringLiteral("新题目答案"),
             QStringLiteral("要录入的答案；单击粘贴，双击清空"));
    Describe(controls_.listMenu, {}, QStringLiteral("对选中的搜索结果：记录、修改、删除"));
    Describe(controls_.browserBox, QStringLiteral("网页搜索"),
             QStringLiteral("未找到答案时在这里显示网页搜索结果"));
}

} // namespace zhidu
