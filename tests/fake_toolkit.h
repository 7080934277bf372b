// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A toolkit that records what the engine and the loader asked of the window.

#include "core/toolkit.h"

#include <string>
#include <vector>

namespace solmira::testing {

struct ShownMessage {
    std::string prompt;
    int buttons = -1;
    std::optional<std::string> title;
};

class FakeToolkit : public Toolkit {
public:
    std::int16_t selection = -1;
    std::vector<std::string> entries;
    std::vector<ShownMessage> messages;

    std::int16_t selection_index() override { return selection; }
    void append_locality(std::string_view text) override { entries.emplace_back(text); }
    void message_box(std::string_view prompt, int buttons, std::optional<std::string_view> title) override
    {
        messages.push_back({std::string(prompt), buttons,
                            title ? std::optional<std::string>(std::string(*title)) : std::nullopt});
    }
};

}  // namespace solmira::testing
