// Zhidu, the window program.
#include "app/shown_marker.h"
#include "bank/bank_store.h"
#include "platform/gbk_codec.h"
#include "platform/process.h"
#include "platform/run_directory.h"
#include "ui/browser_box.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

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

// Answers --help and --version without a display; false for every other command line.
bool AnswerInfoOption(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zhidu %s\n", ZHIDU_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            const auto local = [](const zhidu::GbkText& text) {
                return zhidu::GbkToQString(text).toLocal8Bit();
            };
            std::printf(kHelp, local(zhidu::QueryRunDirectory()).constData(),
                        local(zhidu::UserGuidePath()).constData());
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (AnswerInfoOption(argc, argv)) return 0;
    zhidu::MergeFreedBlocksAtOnce();
    zhidu::BrowserBox::PrepareEngine();
    QApplication app(argc, argv);
    zhidu::InstallFonts();
    zhidu::InstallQtTranslations();
    zhidu::EnterRunDirectory();

    zhidu::BankStore store;
    zhidu::MainWindow window(store);
    // With ZHIDU_SHOWN_MARKER set, the first paint is announced on the output (shown_marker.h).
    zhidu::ShownMarker marker;
    if (qEnvironmentVariableIsSet("ZHIDU_SHOWN_MARKER")) window.installEventFilter(&marker);
    window.show();
    return QApplication::exec();
}
