#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8("知渡[发布于榕溪软件站][纯人工核对录入]"));
    window.setFixedSize(650, 344);
    window.show();
    return QApplication::exec();
}
