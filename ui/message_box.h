// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes: what a box shows, and the real box that tests replace with a recorder.

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class QWidget;

namespace solmira {

enum class MessageKind { Plain, Warning, Information, Critical };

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

// The buttons values 0, 48 and 8 as Qt icons; the title defaults to the application's.
MessageRequest message_request(std::string_view prompt, int buttons, std::optional<std::string_view> title,
                               QWidget* parent);

}  // namespace solmira
