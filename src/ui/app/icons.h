// The program's icons: the desktop theme's standard icon where it has one,
// else a small icon of our own, drawn as vector shapes so it stays sharp at
// any scale.
#pragma once

#include <QIcon>

// The toolbar icon of a command (New, Open, Save, Copy, Paste, Print,
// Upload, Download, About); a null icon for other commands.
QIcon CommandIcon(int command);
// The application icon: a hand-held radio.
QIcon AppIcon();
