// The Caps Lock, Num Lock and Scroll Lock states for the status bar, read
// from the keyboard LEDs the kernel exposes (works the same under X11 and
// Wayland, needs no permissions).
#pragma once

#include <string>

namespace tq47 {

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const LockKeys&) const = default;
};

// A lock is on when any keyboard's LED for it ("input3::capslock", ...) is
// lit. A missing or unreadable directory reads as all off.
LockKeys ReadLockKeys(const std::string& ledsDir = "/sys/class/leds");

}  // namespace tq47
