// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes: what a box shows, and the real box that tests replace with a recorder.

#include "core/toolkit.h"

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class QWidget;

namespace solmira {

struct MessageRequest {
    QString prompt;
    QString title;
    MessageKind kind = MessageKind::Plain;
    QWidget* parent = nullptr;
};

// Shows a modal box and returns when it is closed. Tests put a recorder in its place.
using MessagePresenter = std::function<void(const MessageRequest&)>;
void show_message_box(const MessageRequest& request);

// The prompt as the box shows it: a CR LF is a line break, not a glyph.
QString displayed_prompt(const QString& prompt);

// The title defaults to the application's.
MessageRequest message_request(std::string_view prompt, MessageKind kind, std::optional<std::string_view> title,
                               QWidget* parent);

}  // namespace solmira
