// Another program's window with a question in it, for the end-to-end test of answering from the
// screen: a frameless window at a fixed place that shows one line of text.
//   question_window X Y TEXT
#include <QApplication>
#include <QLabel>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: question_window X Y TEXT\n", stderr);
        return 2;
    }
    QLabel label(QString::fromUtf8(argv[3]), nullptr, Qt::Window | Qt::FramelessWindowHint);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(26);
    label.setFont(font);
    label.setStyleSheet(QStringLiteral("QLabel { background: #fdfdf8; color: #202020; padding: 12px; }"));
    label.move(std::atoi(argv[1]), std::atoi(argv[2]));
    label.show();
    std::puts("question shown");
    std::fflush(stdout);
    return QApplication::exec();
}
