#pragma once

#include "platform/KeyInjector.h"
#include "platform/WindowSystem.h"

namespace platform::wayland {

class Connection;

// Other programs' windows through the compositor's foreign-toplevel list; the connection must
// offer it.
std::unique_ptr<WindowSystem> createToplevelWindows(std::unique_ptr<Connection> connection);
// Keystrokes through a virtual keyboard; the connection must offer one.
std::unique_ptr<KeyInjector> createVirtualKeyboard(std::unique_ptr<Connection> connection);

} // namespace platform::wayland
