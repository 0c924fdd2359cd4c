// What the window program sets up before its application object: the names
// the desktop knows it by and its icon. main() and the start-up benchmark's
// probe both call it, so the probe starts the program as main() does.
#pragma once

void PrepareWindowProgram();
