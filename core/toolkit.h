// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window's calculation needs of the window, as a plain C++ interface: the comune
// list's selection and message boxes. The Qt window implements it; tests use a fake that records
// what was asked.

#include <cstdint>
#include <optional>
#include <string_view>

namespace solmira {

// The program's kinds of message box, each with one OK button. The values are the buttons
// values the messages have always been given; the polar message's 8 names no button set of its
// own and is shown with the information icon.
enum class MessageKind : int {
    Plain = 0,        // no icon
    Information = 8,  // information icon
    Critical = 16,    // stop icon: the program cannot start
    Warning = 48,     // exclamation icon
};

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // 0-based index of the chosen entry of cmb_paesi, -1 when none is chosen.
    virtual std::int16_t selection_index() = 0;

    // Modal message box; blocks until closed. Without a title the application's title is shown.
    virtual void message_box(std::string_view prompt, MessageKind kind,
                             std::optional<std::string_view> title = std::nullopt) = 0;
};

}  // namespace solmira
