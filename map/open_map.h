#pragma once

#include <string>

namespace solmira {

// Hands the address to the user's browser. False when no browser could be started.
bool open_in_browser(const std::string& address);

}  // namespace solmira
