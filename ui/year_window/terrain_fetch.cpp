// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/terrain_fetch.h"
#include "terrain/horizon.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace solmira {
namespace {

// The name is the file name in the tile's address less its last seven characters, so that address
// has to end in a suffix of exactly that length. missing_tiles adds .hgt to the result and looks
// it up among the sea names, so a change here alters which tiles count as missing.
QString label_of(TileCorner c) { return tile_address({}, c).fileName().chopped(7); }

// Rounds to the nearest minute: 89 seconds give 1, 90 give 2. Anything under 60 has already
// returned, so the count is at least 1.
QString duration_text(double seconds)
{
    if (seconds < 60) return QStringLiteral("meno di un minuto");
    const int minutes = static_cast<int>(seconds / 60 + 0.5);
    return minutes == 1 ? QStringLiteral("circa un minuto") : QStringLiteral("circa %1 minuti").arg(minutes);
}

}  // namespace

// Keeps the order of tiles_around and drops a tile for either of two reasons: its .hgt file exists
// in the folder, or an earlier download recorded it as sea. The horizon's reach is in metres and
// is divided by 1000 for tiles_around.
std::vector<TileCorner> missing_tiles(double latitude, double longitude, const QString& terrain_folder)
{
    const std::set<std::string> sea = TileDownload::known_sea(work_folder_beside(terrain_folder));
    std::vector<TileCorner> out;
    for (TileCorner c : tiles_around(latitude, longitude, HorizonSettings{}.max_distance_m / 1000.0)) {
        const QString name = label_of(c);
        if (QFileInfo(QDir(terrain_folder).filePath(name + QStringLiteral(".hgt"))).exists()) continue;
        // A sea tile has no file to find, so without this test it would be offered for download
        // again each time.
        if (sea.count(name.toStdString())) continue;
        out.push_back(c);
    }
    return out;
}

// Decimal megabytes with one digit and the Italian comma: 1500000 bytes become "1,5 MB".
QString megabytes_text(qint64 bytes) { return QLocale(QLocale::Italian).toString(double(bytes) / 1e6, 'f', 1) + " MB"; }

// The tiles are moved into tiles_, so the body reads the member; the parameter is empty by then.
TerrainFetchDialog::TerrainFetchDialog(const QString& place, std::vector<TileCorner> tiles,
                                       const QString& terrain_folder, QWidget* parent)
    : QDialog(parent), tiles_(std::move(tiles)), folder_(terrain_folder)
{
    setObjectName(QStringLiteral("frm_terreno"));
    setWindowTitle(QString::fromUtf8("Scarica il terreno – %1").arg(place));
    QStringList names;
    for (TileCorner c : tiles_) names << label_of(c);
    const QString host = QUrl(terrain_address()).host();
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("lbl_terreno"));
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // All the values go into one arg call, which replaces the markers in a single pass; a "%"
    // followed by a digit in a place or folder name is then left as it is.
    text_->setText(
        QString::fromUtf8(
            "Per l'orizzonte di %1 servono %2 del modello del terreno SRTM (NASA, a 30 m, di pubblico dominio): "
            "%3.\n\nSi scaricano al più %4 da %5 (compressi sono di meno; nella cartella ogni tile occupa "
            "fino a 25,9 MB). Il programma si collega a Internet solo ora, per questi file, e li salva nella "
            "cartella \"%6\".")
            .arg(place, tiles_.size() == 1 ? QStringLiteral("un tile") : QStringLiteral("%1 tile").arg(tiles_.size()),
                 names.join(QStringLiteral(", ")), megabytes_text(qint64(tiles_.size()) * kTileBytes1), host,
                 QDir::toNativeSeparators(folder_)));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("bar_terreno"));
    // Each tile is worth 1000 steps. The floor of 1 matters because a range from 0 to 0 turns the
    // bar into a busy indicator.
    bar_->setRange(0, std::max(1, int(tiles_.size())) * 1000);
    bar_->setValue(0);
    bar_->setAccessibleName(QStringLiteral("Avanzamento dello scaricamento"));
    bar_->hide();
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("lbl_terreno_stato"));
    state_->setWordWrap(true);
    state_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fetch_ = new QPushButton(QStringLiteral("&Scarica"), this);
    fetch_->setObjectName(QStringLiteral("cmd_scarica"));
    fetch_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Annulla"), this);
    cancel_->setObjectName(QStringLiteral("cmd_annulla"));
    connect(fetch_, &QPushButton::clicked, this, &TerrainFetchDialog::fetch);
    // Escape and the window's close button reach the same override, so they too stop a running
    // transfer before they close anything.
    connect(cancel_, &QPushButton::clicked, this, &TerrainFetchDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fetch_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(state_);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 70);
}

TerrainFetchDialog::~TerrainFetchDialog() = default;

// Runs once per attempt, with a new TileDownload over whatever tiles_ holds: the full list at
// first, then what done_fetching left in it.
void TerrainFetchDialog::fetch()
{
    // Off until done_fetching, since another click would replace download_ in the middle of a
    // transfer.
    fetch_->setEnabled(false);
    bar_->show();
    bar_->setValue(0);
    state_->setText(QString::fromUtf8("Collegamento a %1…").arg(QUrl(terrain_address()).host()));
    download_ = std::make_unique<TileDownload>(tiles_, TileDownloadOptions{{}, folder_, work_folder_beside(folder_)});
    // Connected before start, so that a signal sent early is not lost.
    connect(download_.get(), &TileDownload::progress, this, &TerrainFetchDialog::show_progress);
    connect(download_.get(), &TileDownload::finished, this, &TerrainFetchDialog::done_fetching);
    clock_.start();
    download_->start();
}

// bytes and total concern the current tile, all_bytes the whole run; total is zero or less while
// the size is unknown, and then the tile adds nothing to the bar. With one tile done and 5 of 20
// MB received, the bar stands at (1 + 0.25) * 1000 = 1250.
void TerrainFetchDialog::show_progress(qint64 bytes, qint64 total, qint64 all_bytes, int tiles_done, int tiles_total)
{
    const double part = total > 0 ? std::clamp(double(bytes) / double(total), 0.0, 1.0) : 0.0;
    bar_->setValue(std::min(bar_->maximum(), int((tiles_done + part) * 1000)));
    // With every tile done there is no current one, and the text would read "Tile 4 di 3".
    if (tiles_done >= tiles_total) return;
    const double seconds = std::max(0.001, double(clock_.elapsed()) / 1000.0);
    const double speed = double(all_bytes) / seconds;
    QString text = QStringLiteral("Tile %1 di %2: %3").arg(tiles_done + 1).arg(tiles_total).arg(megabytes_text(bytes));
    if (total > 0) text += QStringLiteral(" di %1").arg(megabytes_text(total));
    text += QStringLiteral(" · in tutto %1").arg(megabytes_text(all_bytes));
    // The first second is too short for a steady speed, so speed and time left wait for it.
    if (all_bytes > 0 && seconds > 1) {
        text += QStringLiteral(" · %1/s").arg(megabytes_text(qint64(speed)));
        // What is left, the tiles still to come taken as large as this one.
        if (total > 0 && speed > 0) {
            // With three tiles of 20 MB and 5 MB of the first received, 15 + 2 * 20 = 55 MB are
            // left; at 0.5 MB/s that is 110 seconds, shown as "circa 2 minuti".
            const double left = double(total - bytes) + double(tiles_total - tiles_done - 1) * double(total);
            text += QStringLiteral(" · ancora %1").arg(duration_text(left / speed));
        }
    }
    state_->setText(text);
}

void TerrainFetchDialog::done_fetching()
{
    int saved = 0;
    QStringList lines;
    for (const TileDownload::TileResult& r : download_->results()) {
        switch (r.outcome) {
            case TileDownload::Outcome::saved:
                ++saved;
                break;
            // Neither counted as saved nor listed, so a run that finds only such tiles reports
            // that none was downloaded.
            case TileDownload::Outcome::present:
                break;
            case TileDownload::Outcome::sea:
                lines << QStringLiteral("%1: mare aperto, nessun dato").arg(label_of(r.corner));
                break;
            case TileDownload::Outcome::failed:
                lines << QStringLiteral("%1: non scaricato: %2").arg(label_of(r.corner), r.message);
                break;
            case TileDownload::Outcome::cancelled:
                lines << QStringLiteral("%1: annullato").arg(label_of(r.corner));
                break;
        }
    }
    QString head = saved == 0   ? QStringLiteral("Nessun tile scaricato.")
                   : saved == 1 ? QStringLiteral("Scaricato un tile.")
                                : QStringLiteral("Scaricati %1 tile.").arg(saved);
    outcome_ = lines.isEmpty() ? head : head + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    state_->setText(outcome_);
    // Again only what is still missing.
    std::vector<TileCorner> left;
    // Sea tiles and those already present drop out here, so a retry asks only for failed and
    // cancelled ones.
    for (const TileDownload::TileResult& r : download_->results())
        if (r.outcome == TileDownload::Outcome::failed || r.outcome == TileDownload::Outcome::cancelled)
            left.push_back(r.corner);
    tiles_ = left;
    bar_->setRange(0, std::max(1, int(tiles_.size())) * 1000);
    fetch_->setText(QStringLiteral("&Riprova"));
    fetch_->setEnabled(!tiles_.empty());
    cancel_->setText(QStringLiteral("&Chiudi"));
    // This runs inside the download's own finished signal, so the object can't be destroyed yet:
    // deletion waits for the event loop, and release keeps the pointer from deleting it a second
    // time. It also leaves download_ null, which is how reject knows that nothing is running.
    download_->deleteLater();
    download_.release();
    // Sent last, when the buttons, tiles_ and download_ are already settled for whatever a
    // listener does next.
    if (saved > 0) emit tiles_added();
}

void TerrainFetchDialog::reject()
{
    // Cancel stops a transfer under way; a second press, or one with nothing under way, closes.
    if (download_) {
        // The window stays open after this, so that done_fetching can list the cancelled tiles and
        // offer them again.
        download_->cancel();
        return;
    }
    QDialog::reject();
}

}  // namespace solmira
