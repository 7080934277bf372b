// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_box.h"

#include "catalogue/text_conversion.h"

#include <QApplication>
#include <QMessageBox>

namespace solmira {

namespace {

// Turns a prompt into a request and shows it as a modal box. message_request converts the texts
// and settles the title; show_message_box blocks until the box is closed. Line breaks are
// normalised at display, so the request keeps them as they came.
QMessageBox::Icon icon_of(MessageKind kind)
{
    switch (kind) {
        case MessageKind::Plain:
            break;
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Critical:
            return QMessageBox::Critical;
        case MessageKind::Warning:
            return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString displayed_prompt(const QString& prompt)
{
    QString text = prompt;
    // Pairs go first: the other order would turn "a\r\nb" into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void show_message_box(const MessageRequest& request)
{
    QMessageBox box(request.parent);
    box.setWindowTitle(request.title);
    // Without this Qt would guess, and a prompt that looks like markup would be rendered as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayed_prompt(request.prompt));
    box.setIcon(icon_of(request.kind));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

MessageRequest message_request(std::string_view prompt, MessageKind kind, std::optional<std::string_view> title,
                               QWidget* parent)
{
    MessageRequest r;
    r.prompt = qt_text(prompt);
    r.title = title ? qt_text(*title) : QApplication::applicationName();
    r.kind = kind;
    r.parent = parent;
    return r;
}

}  // namespace solmira
