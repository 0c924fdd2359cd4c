/*
 * Replaces the held port with a fresh one from the opener.
 */
#include "core/link/transfer.h"

namespace tq47 {

bool LinkHolder::OpenLink() {
    port_.reset();
    port_ = opener_ ? opener_() : nullptr;
    return port_ != nullptr;
}

}  // namespace tq47
