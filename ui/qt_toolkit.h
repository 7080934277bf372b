#pragma once
// The window toolkit on Qt Widgets: message boxes, the commune list as the engine sees it, the
// program's resources and the previous-instance query.

#include "data/loader.h"
#include "ui/toolkit.h"

#include <QHash>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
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

// "STRINGA" resources embedded with Qt's resource system, looked up ignoring case.
class QtResources : public ResourceSource {
public:
    std::string fetch(std::string_view name, std::string_view type) override;
};

// One copy per user: a lock file in the user's runtime (or temporary) folder. A lock left by a
// copy that is no longer running is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& path = default_path());
    // True when another running copy holds the lock; otherwise this copy now holds it.
    bool another_copy_runs();
    static QString default_path();

private:
    QLockFile lock_;
};

// The engine's and loader's view of the window: the commune list and message boxes.
class QtToolkit : public Toolkit {
public:
    QtToolkit(QComboBox* list, QWidget* window, MessagePresenter presenter);

    std::int16_t selection_index() override;
    void append_locality(std::string_view text) override;
    void message_box(std::string_view prompt, int buttons, std::optional<std::string_view> title) override;

    // Moves the entries appended so far into the list at once (one model reset instead of
    // thousands of single insertions), keeping the edit text and "nothing chosen".
    void flush_localities();

    // Index of the entry whose text equals text ignoring case, or -1.
    int entry_matching(const QString& text);

    void show(const MessageRequest& request) const { presenter_(request); }

private:
    QComboBox* list_;
    QWidget* window_;
    MessagePresenter presenter_;
    QStringList pending_;
    QHash<QString, int> by_folded_text_;
};

}  // namespace solmira
