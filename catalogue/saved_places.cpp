// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/saved_places.h"

#include "catalogue/text_conversion.h"
#include "data/point_text.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace solmira {

namespace {

// Keeps the user's named points in a list in memory and mirrors it in numbered groups of the
// settings file. The constructor reads and checks the entries, and rewrites the group if it had to
// leave some out. Saving, renaming and removing change the list first, then write it whole, and
// undo the change when writing fails. The same name rules serve for reading and for changing. If
// the settings report an error at the first reading, later writes are refused for as long as the
// object lives.
const QString kGroup = QStringLiteral("luoghi");
const QString kName = QStringLiteral("nome");
const QString kPoint = QStringLiteral("punto");

// "46.05173, 8.19374": the form read_point reads, and a person editing the file too.
QString point_value(double latitude, double longitude)
{
    // Six decimals are about a tenth of a metre of latitude. QString::number takes no notice of
    // the user's locale, so the decimal sign stays a point and the comma can part the two numbers.
    return QString::number(latitude, 'f', 6) + QStringLiteral(", ") + QString::number(longitude, 'f', 6);
}

// Inner runs of white space shrink to one space too: "  Casa   mia " becomes "Casa mia", so names
// that differ only in the width of their spaces count as the same.
QString trimmed_name(const QString& name) { return name.simplified(); }

}  // namespace

std::unique_ptr<QSettings> program_settings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Solmira"),
                                       QStringLiteral("solmira"));
}

SavedPlaces::SavedPlaces(std::function<std::unique_ptr<QSettings>()> open) : open_(std::move(open))
{
    const std::unique_ptr<QSettings> settings = open_();
    if (settings->status() != QSettings::NoError) {
        // Written again it would lose the user's other settings too: left as it is.
        unreadable_ = QString::fromUtf8(
                          "Il file delle impostazioni \"%1\" non si legge: i luoghi salvati non ci "
                          "sono e non se ne salvano altri finché non lo si corregge o toglie.")
                          .arg(QDir::toNativeSeparators(settings->fileName()));
        // The same text serves twice: dropped_ tells the user at the start, and unreadable_ makes
        // write() refuse with it later.
        dropped_ = unreadable_;
        return;
    }
    QStringList problems;
    // The entries are read by their numbers, whatever the count says, as a hand may have left
    // it wrong.
    settings->beginGroup(kGroup);
    QList<int> numbers;
    for (const QString& g : settings->childGroups()) {
        bool number = false;
        const int n = g.toInt(&number);
        if (number && n > 0)
            numbers.append(n);
        else
            problems.append(QString::fromUtf8("«%1»: non è il numero di un luogo").arg(g));
    }
    // childGroups() gives text, in which "10" sorts before "2"; sorting by number brings back the
    // order of saving.
    std::sort(numbers.begin(), numbers.end());
    for (const int n : numbers) {
        settings->beginGroup(QString::number(n));
        const QString name = trimmed_name(settings->value(kName).toString());
        // A hand that leaves out the quotes makes "46.05, 8.19" a list of two in an INI file.
        const QVariant value = settings->value(kPoint);
        const QString point = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", "))
                                                                       : value.toString();
        settings->endGroup();
        const QString entry = QString::fromUtf8("luogo %1").arg(n);
        // Checked against the places already taken in, so of two entries with the same name the
        // lower number is kept.
        if (const QString refused = name_refused(name, -1); !refused.isEmpty()) {
            problems.append(entry + QStringLiteral(": ") + refused);
            continue;
        }
        const PointReading read = read_point(program_text(point));
        if (!read) {
            problems.append(QString::fromUtf8("%1 («%2»): %3").arg(entry, name, qt_text(read.error)));
            continue;
        }
        places_.append({name, *read.latitude, *read.longitude});
    }
    settings->endGroup();
    if (problems.isEmpty()) return;
    dropped_ = QString::fromUtf8(
                   "Alcuni dei luoghi salvati nel file \"%1\" non si leggono e sono stati tolti; gli "
                   "altri restano.\n\n%2")
                   .arg(QDir::toNativeSeparators(settings->fileName()), problems.join(QLatin1Char('\n')));
    // Takes the bad entries out of the file and numbers the rest from 1 without gaps: 1, 2 and 5
    // become 1, 2 and 3.
    write();
}

qsizetype SavedPlaces::index_of(const QString& name) const
{
    const QString wanted = trimmed_name(name);
    for (qsizetype i = 0; i < places_.size(); ++i)
        if (places_[i].name.compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::optional<SavedPlace> SavedPlaces::find(const QString& name) const
{
    const qsizetype i = index_of(name);
    return i < 0 ? std::nullopt : std::optional<SavedPlace>(places_[i]);
}

QString SavedPlaces::name_refused(const QString& name, qsizetype except) const
{
    if (name.isEmpty()) return QString::fromUtf8("il nome è vuoto");
    if (name.size() > kLongestName)
        return QString::fromUtf8("il nome è troppo lungo (al massimo %1 caratteri)").arg(kLongestName);
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QString::fromUtf8("il nome contiene caratteri di controllo");
    const qsizetype taken = index_of(name);
    // except is the index of the place being renamed, so "casa" may become "Casa"; -1 matches no
    // index, and then a taken name is refused whichever place has it.
    if (taken >= 0 && taken != except)
        return QString::fromUtf8("c'è già un luogo di nome «%1»").arg(places_[taken].name);
    return {};
}

QString SavedPlaces::save(const QString& name, double latitude, double longitude)
{
    const QString clean = trimmed_name(name);
    if (const QString refused = name_refused(clean, -1); !refused.isEmpty()) return refused;
    // Kept as the file will give it back.
    const PointReading read = read_point(program_text(point_value(latitude, longitude)));
    if (!read) return qt_text(read.error);
    places_.append({clean, *read.latitude, *read.longitude});
    const QString failed = write();
    // The new place is the last one, so taking it off restores the list as it was.
    if (!failed.isEmpty()) places_.removeLast();
    return failed;
}

QString SavedPlaces::rename(const QString& name, const QString& new_name)
{
    const qsizetype i = index_of(name);
    if (i < 0) return QString::fromUtf8("nessun luogo di nome «%1»").arg(trimmed_name(name));
    const QString clean = trimmed_name(new_name);
    if (const QString refused = name_refused(clean, i); !refused.isEmpty()) return refused;
    const QString before = places_[i].name;
    places_[i].name = clean;
    const QString failed = write();
    if (!failed.isEmpty()) places_[i].name = before;
    return failed;
}

QString SavedPlaces::remove(const QString& name)
{
    const qsizetype i = index_of(name);
    if (i < 0) return QString::fromUtf8("nessun luogo di nome «%1»").arg(trimmed_name(name));
    const SavedPlace removed = places_.takeAt(i);
    const QString failed = write();
    // Back at its old index, as the list's order is also the numbering in the file.
    if (!failed.isEmpty()) places_.insert(i, removed);
    return failed;
}

QString SavedPlaces::write()
{
    if (!unreadable_.isEmpty()) return unreadable_;
    const std::unique_ptr<QSettings> settings = open_();
    // The old entries go first: after a removal that leaves two places, group 3 would otherwise
    // stay in the file and be read again at the next start.
    settings->remove(kGroup);
    settings->beginGroup(kGroup);
    for (qsizetype i = 0; i < places_.size(); ++i) {
        settings->beginGroup(QString::number(i + 1));
        settings->setValue(kName, places_[i].name);
        settings->setValue(kPoint, point_value(places_[i].latitude, places_[i].longitude));
        settings->endGroup();
    }
    settings->endGroup();
    // Writes now rather than when settings is destroyed, so that status() can tell of a failure.
    settings->sync();
    if (settings->status() == QSettings::NoError) return {};
    return QString::fromUtf8("il file delle impostazioni \"%1\" non si scrive")
        .arg(QDir::toNativeSeparators(settings->fileName()));
}

}  // namespace solmira
