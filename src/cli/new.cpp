#include "cli/verbs.h"

namespace tq47::cli {
int RunNew(int, char**) { return 1; }
}  // namespace tq47::cli
