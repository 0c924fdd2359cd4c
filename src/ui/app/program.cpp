/*
 * Sets the application name, the desktop file name and the window icon that the desktop shows for
 * the program.
 */
#include "ui/app/program.h"

#include <QApplication>

#include "ui/app/icons.h"

void PrepareWindowProgram() {
    QApplication::setApplicationName("TQ47Win");
    QApplication::setDesktopFileName("tq47win");
    QApplication::setWindowIcon(AppIcon());
}
