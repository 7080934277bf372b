// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the engine and the loader need of the window, as a plain C++ interface. The Qt window
// implements it; tests use a fake that records what was asked.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace solmira {

// Buttons values of the message box.
enum : int {
    kButtonsOk = 0,            // one OK button, no icon
    kButtonsOkInformation = 8, // one OK button, information icon (the polar message)
    kButtonsOkExclamation = 48 // one OK button, exclamation icon
};

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // 0-based index of the chosen entry of cmb_paesi, -1 when none is chosen.
    virtual std::int16_t selection_index() = 0;

    // Adds an entry at the end of cmb_paesi (no sorting).
    virtual void append_locality(std::string_view text) = 0;

    // Told before the entries come: at most count of them, at most bytes of text in all, so that
    // the list can make room once.
    virtual void expect_localities(std::size_t /*count*/, std::size_t /*bytes*/) {}

    // Modal message box; blocks until closed. Without a title the application's title is shown.
    virtual void message_box(std::string_view prompt, int buttons,
                             std::optional<std::string_view> title = std::nullopt) = 0;
};

}  // namespace solmira
