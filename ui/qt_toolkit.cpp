/*
 * Carries the engine's and loader's calls over to Qt widgets. Message calls become a
 * MessageRequest that goes to the presenter given at construction, which decides how it is shown.
 * Appended localities wait in pending_ until a flush moves them into the combo box in one batch;
 * selection_index and entry_matching flush first, so both search the entries appended so far.
 * Resource lookup and the one-copy lock stand apart and share no state with the list.
 */
#include "ui/qt_toolkit.h"

#include "data/numeric.h"
#include "ui/failure.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QResource>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringListModel>

namespace solmira {

QString displayed_prompt(const QString& prompt)
{
    QString text = prompt;
    // The pair goes first: were lone CRs replaced before it, "a\r\nb" would become "a\n\nb" and
    // show an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void show_message_box(const MessageRequest& request)
{
    QMessageBox box(request.parent);
    box.setWindowTitle(request.title);
    // Keeps characters such as "<" in a prompt as they are; by default the box guesses whether the
    // text is rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayed_prompt(request.prompt));
    // Indexed by the value of MessageKind, so the order here must follow the enum: 0 plain, 1
    // warning, 2 information, 3 critical. A kind added there needs an icon here, or the index runs
    // past the end.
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
    r.prompt = QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size()));
    // Only an absent title falls back to the application's name; a title that is present but empty
    // stays empty.
    r.title = title ? QString::fromUtf8(title->data(), static_cast<qsizetype>(title->size()))
                    : QApplication::applicationName();
    // Any value other than these two gives a plain box without an icon, and Critical is not
    // produced here.
    r.kind = buttons == kButtonsOkExclamation  ? MessageKind::Warning
             : buttons == kButtonsOkInformation ? MessageKind::Information
                                                : MessageKind::Plain;
    r.parent = parent;
    return r;
}

std::string QtResources::fetch(std::string_view name, std::string_view type)
{
    // Both parts are raised to upper case, so "ore" of type "stringa" is looked up as
    // ":/STRINGA/ORE"; the embedded paths must be in upper case to be found.
    const QString path = QStringLiteral(":/%1/%2").arg(QString::fromUtf8(type.data(), qsizetype(type.size())).toUpper(),
                                                       QString::fromUtf8(name.data(), qsizetype(name.size())).toUpper());
    const QResource resource(path);
    if (!resource.isValid() || !resource.data())  // a folder has no data
        throw Failure(kFailureMissingResource, "Risorsa \"" + std::string(name) + "\" di tipo \"" + std::string(type) +
                                                   "\" non trovata nel programma");
    // The texts are stored uncompressed: one copy straight from the program's image.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return std::string(reinterpret_cast<const char*>(resource.data()), static_cast<std::size_t>(resource.size()));
    const QByteArray bytes = resource.uncompressedData();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

InstanceLock::InstanceLock(const QString& path) : lock_(path)
{
    // Only a live owner keeps the lock, however long it has been running.
    lock_.setStaleLockTime(0);
}

// Asking again after the lock was taken gives false through isLocked(). tryLock(0) does not wait
// for another holder. The lock is released when this object is destroyed, so the object has to
// live as long as the copy it stands for.
bool InstanceLock::another_copy_runs()
{
    if (lock_.isLocked() || lock_.tryLock(0)) return false;
    // A lock we cannot take for another reason (an unwritable folder) must not stop the program.
    return lock_.error() == QLockFile::LockFailedError;
}

QString InstanceLock::default_path()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Qt returns an empty path where the system has no runtime folder.
    if (dir.isEmpty()) dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("solmira.lock"));
}

QtToolkit::QtToolkit(QComboBox* list, QWidget* window, MessagePresenter presenter)
    : list_(list), window_(window), presenter_(std::move(presenter))
{
}

int QtToolkit::entry_matching(const QString& text)
{
    flush_localities();
    // Built when first needed: start-up does not wait for it.
    if (by_folded_text_.size() != list_->count()) {
        // The map is filled again when its size differs from the number of entries in the list.
        // Where two entries have the same case-folded text, the later index replaces the earlier
        // one.
        by_folded_text_.clear();
        by_folded_text_.reserve(list_->count());
        for (int i = 0; i < list_->count(); ++i) by_folded_text_.insert(list_->itemText(i).toCaseFolded(), i);
    }
    return by_folded_text_.value(text.toCaseFolded(), -1);
}

std::int16_t QtToolkit::selection_index()
{
    flush_localities();
    // In an editable combo box the index can stay on the old entry while the user types, so index
    // and text are read separately and compared before the index is believed.
    const int current = list_->currentIndex();
    const QString text = list_->currentText();
    // Text typed into the edit area chooses the entry it names; anything else chooses nothing.
    const int chosen = current >= 0 && list_->itemText(current) == text ? current : entry_matching(text);
    return to_int16(chosen, "indice della localita' scelta");
}

void QtToolkit::append_locality(std::string_view text)
{
    // The catalogue is 8-bit text, one character a byte.
    pending_.append(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void QtToolkit::flush_localities()
{
    if (pending_.isEmpty()) return;
    // Read before the model is touched: a combo box that receives its first rows may choose one of
    // them and overwrite the edit text.
    const QString edit_text = list_->currentText();
    const bool nothing_chosen = list_->currentIndex() < 0;
    auto* model = qobject_cast<QStringListModel*>(list_->model());
    if (!model) {
        // The combo box is the model's parent and deletes it. Later flushes find this model again
        // through the cast and add to it.
        model = new QStringListModel(list_);
        list_->setModel(model);
    }
    const int first = model->rowCount();
    if (first == 0) {
        model->setStringList(pending_);
    } else {
        // New rows go after the present ones: with 100 rows and 3 pending, rows 100 to 102 are
        // inserted empty and then filled from pending_[0] to pending_[2].
        model->insertRows(first, static_cast<int>(pending_.size()));
        for (int i = 0; i < pending_.size(); ++i) model->setData(model->index(first + i), pending_[i]);
    }
    pending_.clear();
    if (nothing_chosen) {
        list_->setCurrentIndex(-1);
        list_->setEditText(edit_text);
    }
}

void QtToolkit::message_box(std::string_view prompt, int buttons, std::optional<std::string_view> title)
{
    presenter_(message_request(prompt, buttons, title, window_));
}

}  // namespace solmira
