// Zhidu, the window program.
#include "app/shown_marker.h"
#include "bank/bank_store.h"
#include "platform/gbk_codec.h"
#include "platform/process.h"
#include "platform/run_directory.h"
#include "platform/terminal_language.h"
#include "ui/browser_box.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

// This is a printf format with two %s: the run folder and then the user guide path, both filled in
// by AnswerInfoOption. A literal percent sign added to this text would have to be doubled.
constexpr const char* kHelp =
    "zhidu: 知渡, looks up the answers to quiz questions in the question banks built into it.\n"
    "\n"
    "Usage:\n"
    "  zhidu [Qt options]        open the window\n"
    "  zhidu --help | --version\n"
    "\n"
    "The record files (vu使用记录.txt, 错误题目答案.txt, 修改过的题库.txt, ...) go beside the\n"
    "program when its folder is writable, as in a build tree (build/app/), otherwise into\n"
    "$XDG_DATA_HOME/zhidu (normally ~/.local/share/zhidu/). This copy uses:\n"
    "  %s\n"
    "\n"
    "Answers from the screen (right click on the list for the menu):\n"
    "  F2   drag a rectangle around a question on a still image of the screen (Esc cancels);\n"
    "       the text read in it goes into the search box, its best matches into the list and\n"
    "       the best line's answer into the caption. The rectangle is remembered.\n"
    "  F3   read the remembered rectangle again, without dragging.\n"
    "  监视剪贴板  answer every text another program copies (off until chosen).\n"
    "  窗口置顶    keep the window above other windows (off until chosen).\n"
    "  通知答案    send a sure answer to the desktop's notifications while the window is out of\n"
    "              sight (off until chosen).\n"
    "  托盘图标    an icon in the system tray with the last answer and these switches (off until\n"
    "              chosen).\n"
    "Text is read offline by Tesseract (tesseract-ocr-chi-sim); in a Wayland session the screen\n"
    "is captured through the desktop portal. The options and the rectangle are kept in\n"
    "~/.config/zhidu/zhidu.conf.\n"
    "\n"
    "The user's guide, which the window's help names:\n"
    "  %s\n"
    "\n"
    "For searches and bank tools in scripts, see zhidu-cli --help.\n";

// The same, for a Chinese locale (MessagesInChinese), in UTF-8 until written.
constexpr const char* kHelpChinese =
    "zhidu: 知渡，在内置的题库中查找测验题目的答案。\n"
    "\n"
    "用法:\n"
    "  zhidu [Qt 选项]           打开窗口\n"
    "  zhidu --help | --version\n"
    "\n"
    "记录文件(vu使用记录.txt、错误题目答案.txt、修改过的题库.txt 等)在程序所在文件夹可写时\n"
    "放在程序旁边，如构建目录(build/app/)，否则放在 $XDG_DATA_HOME/zhidu\n"
    "(通常为 ~/.local/share/zhidu/)。本程序使用:\n"
    "  %s\n"
    "\n"
    "屏幕答题(在列表上单击右键打开菜单):\n"
    "  F2   在屏幕的静止画面上拖动鼠标框住题目(Esc 取消)；框中读出的文字放入搜索框，\n"
    "       最相符的行放入列表，最好那一行的答案显示在标题栏上。这个框会被记住。\n"
    "  F3   不用拖动，再读一次记住的框。\n"
    "  监视剪贴板  回答其他程序复制的每段文字(选中之前关闭)。\n"
    "  窗口置顶    让窗口保持在其他窗口之上(选中之前关闭)。\n"
    "  通知答案    窗口看不到时，把确定的答案发给桌面的通知(选中之前关闭)。\n"
    "  托盘图标    在系统托盘中显示图标，带最近的答案和这些开关(选中之前关闭)。\n"
    "文字由 Tesseract 离线识别(tesseract-ocr-chi-sim)；Wayland 会话中通过桌面门户截屏。\n"
    "选项和框保存在 ~/.config/zhidu/zhidu.conf。\n"
    "\n"
    "使用说明，即窗口的帮助所指的文件:\n"
    "  %s\n"
    "\n"
    "在脚本中搜索和使用题库工具，见 zhidu-cli --help。\n";

// Answers --help and --version without a display; false for every other command line.
bool AnswerInfoOption(int argc, char* argv[]) {
    // The first --version or --help found wins: "zhidu --version --help" prints only the version.
    // Because this runs before any QApplication exists, it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zhidu %s\n", ZHIDU_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            // Converts GBK text through QString into the local 8-bit encoding, so the paths print
            // in the terminal's encoding.
            const auto local = [](const zhidu::GbkText& text) {
                return zhidu::GbkToQString(text).toLocal8Bit();
            };
            const QByteArray folder = local(zhidu::QueryRunDirectory());
            const QByteArray guide = local(zhidu::UserGuidePath());
            if (zhidu::MessagesInChinese()) {
                // The Chinese text is formatted as a QString and turned into UTF-8. ForTerminal
                // then converts it for the terminal, while the English text goes straight to
                // printf.
                const QByteArray help =
                    QString::asprintf(kHelpChinese, folder.constData(), guide.constData()).toUtf8();
                std::fputs(zhidu::ForTerminal(help.toStdString()).c_str(), stdout);
            } else {
                std::printf(kHelp, folder.constData(), guide.constData());
            }
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    // The information options return before any Qt object or bank is set up.
    if (AnswerInfoOption(argc, argv)) return 0;
    // These two calls come before the QApplication is made, while fonts, translations and the run
    // folder come after it.
    zhidu::MergeFreedBlocksAtOnce();
    zhidu::BrowserBox::PrepareEngine();
    QApplication app(argc, argv);
    zhidu::InstallFonts();
    zhidu::InstallQtTranslations();
    zhidu::EnterRunDirectory();

    // The store is declared before the window, so it is destroyed after the window that was given
    // it.
    zhidu::BankStore store;
    zhidu::MainWindow window(store);
    // With ZHIDU_SHOWN_MARKER set, the first paint is announced on the output (shown_marker.h).
    zhidu::ShownMarker marker;
    // The filter is installed before show(), so the first Paint event is seen; ShownMarker removes
    // itself after printing.
    if (qEnvironmentVariableIsSet("ZHIDU_SHOWN_MARKER")) window.installEventFilter(&marker);
    window.show();
    // The event loop's return value becomes the process's exit code.
    return QApplication::exec();
}
