// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_box.h"

#include "catalogue/text_conversion.h"
#include "core/toolkit.h"

#include <QApplication>
#include <QMessageBox>

namespace solmira {

QString displayed_prompt(const QString& prompt)
{
    QString text = prompt;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void show_message_box(const MessageRequest& request)
{
    QMessageBox box(request.parent);
    box.setWindowTitle(request.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayed_prompt(request.prompt));
    static const QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Warning, QMessageBox::Information,
                                               QMessageBox::Critical};
    box.setIcon(kIcons[static_cast<int>(request.kind)]);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

MessageRequest message_request(std::string_view prompt, int buttons, std::optional<std::string_view> title,
                               QWidget* parent)
{
    MessageRequest r;
    r.prompt = qt_text(prompt);
    r.title = title ? qt_text(*title) : QApplication::applicationName();
    r.kind = buttons == kButtonsOkExclamation  ? MessageKind::Warning
             : buttons == kButtonsOkInformation ? MessageKind::Information
                                                : MessageKind::Plain;
    r.parent = parent;
    return r;
}

}  // namespace solmira
