// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stands in for the window: records the entries the loader gave it and the messages the
// engine asked for, and answers the selection it is told.

#include "core/toolkit.h"
#include "data/loader.h"

#include <string>
#include <vector>

namespace solmira::testing {

struct ShownMessage {
    std::string prompt;
    int buttons = -1;  // the message kind's value
    std::optional<std::string> title;
};

class FakeToolkit : public Toolkit, public EntrySink {
public:
    std::int16_t selection = -1;
    std::vector<std::string> entries;
    std::vector<ShownMessage> messages;

    std::int16_t selection_index() override { return selection; }
    void append_entry(std::string_view text) override { entries.emplace_back(text); }
    void message_box(std::string_view prompt, MessageKind kind, std::optional<std::string_view> title) override
    {
        messages.push_back({std::string(prompt), static_cast<int>(kind),
                            title ? std::optional<std::string>(std::string(*title)) : std::nullopt});
    }
};

}  // namespace solmira::testing
