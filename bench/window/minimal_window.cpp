// The smallest window the program's start-up is measured against: a line edit over a list view in
// a main window, built with the program's flags and Qt Widgets, drawn without OpenGL as the program
// is, and announcing its first paint as the program does (shown_marker.h).
#include "app/shown_marker.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QStringListModel>
#include <QVBoxLayout>

#include <cstdlib>

int main(int argc, char* argv[]) {
    setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    QApplication app(argc, argv);
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLineEdit(central));
    auto* list = new QListView(central);
    list->setModel(new QStringListModel({QStringLiteral("1"), QStringLiteral("2")}, list));
    layout->addWidget(list);
    window.setCentralWidget(central);
    window.resize(650, 344);
    zhidu::ShownMarker marker;
    if (qEnvironmentVariableIsSet("ZHIDU_SHOWN_MARKER")) window.installEventFilter(&marker);
    window.show();
    return QApplication::exec();
}
