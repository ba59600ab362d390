// Shows a page in a browser box and prints the object name of the view the module made, or
// "no view" when no module could be loaded.
#include "ui/browser_box.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    zhidu::BrowserBox box;
    box.SetAddress("about:blank");
    const QWidget* view = box.View();
    std::puts(view ? qPrintable(view->objectName()) : "no view");
    return 0;
}
