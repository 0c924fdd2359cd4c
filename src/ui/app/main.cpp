// tq47win: the window program.
#include <QApplication>

#include "ui/app/program.h"
#include "ui/app/tq47_app.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    PrepareWindowProgram();
    CTQ47App app(CTQ47App::DefaultOptions());
    // When InitInstance refuses to start, the program ends with status 0 before the event loop.
    if (!app.InitInstance(QApplication::arguments().mid(1))) return 0;
    return QApplication::exec();
}
