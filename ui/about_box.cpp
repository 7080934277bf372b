// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_box.h"

#include "terrain/source/horizon_source.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>

namespace solmira {

namespace {

// The text file's paragraphs, each on one line, so that the box wraps them at its own width.
QString paragraphs(const QString& text)
{
    QStringList out;
    // Blank lines divide the text: "a\nb\n\nc" is split into "a\nb" and "c" and comes back as "a
    // b\n\nc", so single line breaks turn into blanks and paragraph breaks survive.
    for (const QString& paragraph : text.split(QStringLiteral("\n\n"))) {
        QStringList lines = paragraph.split(QLatin1Char('\n'));
        for (QString& line : lines) line = line.trimmed();
        // The outer trim matters after an odd run of newlines: "a\n\n\nb" leaves "\nb" as the
        // second part, whose empty first line would otherwise put a blank before "b".
        out.append(lines.join(QLatin1Char(' ')).trimmed());
    }
    return out.join(QStringLiteral("\n\n"));
}

}  // namespace

// SOLMIRA_VERSION must expand to a string literal, since QStringLiteral works on the literal while
// compiling and cannot take a variable.
QString program_version() { return QStringLiteral(SOLMIRA_VERSION); }

// Builds the whole box and reads the credits once. Every widget ends up owned by the box, so
// deleting the box frees them all.
AboutBox::AboutBox(QWidget* parent, const QString& credits_name) : QDialog(parent)
{
    setObjectName(QStringLiteral("about_box"));
    setWindowTitle(QStringLiteral("Informazioni su Solmira"));
    // Drops the question mark button that some platforms give dialogs; the box has no "What's
    // This" texts for it to show.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* heading = new QLabel(QStringLiteral("<b>Solmira %1</b>").arg(program_version()), this);
    heading->setObjectName(QStringLiteral("lbl_versione"));
    auto* summary =
        new QLabel(QString::fromUtf8("Orari del sole per i comuni d'Italia: alba, mezzogiorno vero e "
                                     "tramonto di ogni giorno e, con «Tabella», l'anno intero di "
                                     "una località giorno per giorno, in ora solare o dell'orologio, "
                                     "da salvare o stampare. Non usa Internet, se non per scaricare i dati del "
                                     "terreno quando lo si chiede con «Scarica il terreno…»."),
                   this);
    summary->setObjectName(QStringLiteral("lbl_descrizione"));
    summary->setWordWrap(true);
    auto* licence =
        new QLabel(QString::fromUtf8("Software libero, licenza GNU GPL versione 3 o successiva "
                                     "(<a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">testo della licenza</a>; "
                                     "i testi sono anche nei file LICENSE e NOTICE installati con il programma)."),
                   this);
    licence->setObjectName(QStringLiteral("lbl_licenza"));
    licence->setWordWrap(true);
    licence->setTextFormat(Qt::RichText);
    // The label opens this web link by itself. The terrain label below leaves this off, because it
    // has work to do before its link can open.
    licence->setOpenExternalLinks(true);

    // Where the user's own tiles go; the folder is made when the user opens it from here.
    const QString folder = user_terrain_folder();
    // %1 is the folder as an encoded file URL and %2 the same folder as the user reads it; both
    // are escaped because a path may contain "&". They go in through one arg() call, so percent
    // codes in the URL, such as %20 for a blank, are not mistaken for place markers.
    auto* terrain = new QLabel(
        QString::fromUtf8("Orizzonte dei monti: per un comune di cui il programma non ha l'orizzonte, Solmira lo "
                          "calcola dalle tessere del terreno SRTM messe nella cartella <a href=\"%1\">%2</a>: file "
                          ".hgt di 1201 × 1201 o 3601 × 3601 punti, col nome dell'angolo sud-ovest (N45E010.hgt "
                          "copre 45°–46° N, 10°–11° E). Servono la tessera del comune e quelle fino a 40 km intorno; "
                          "«Scarica il terreno…» nella finestra dell'anno le scarica lì.")
            .arg(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                 QDir::toNativeSeparators(folder).toHtmlEscaped()),
        this);
    terrain->setObjectName(QStringLiteral("lbl_terreno"));
    terrain->setWordWrap(true);
    terrain->setTextFormat(Qt::RichText);
    terrain->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // linkActivated arrives here because opening external links is not enabled on this label.
    connect(terrain, &QLabel::linkActivated, this, [](const QString& link) {
        // Comes before openUrl, so that the file manager has a folder to open on first use. mkpath
        // also makes missing parent folders and succeeds when the folder already exists.
        QDir().mkpath(QUrl(link).toLocalFile());
        QDesktopServices::openUrl(QUrl(link));
    });

    // The same credits text that travels beside the program, embedded.
    QFile notice(credits_name);
    // A failed open puts the reason in the text area instead of stopping the box, so version and
    // licence stay readable.
    const QString text = notice.open(QIODevice::ReadOnly)
                             ? paragraphs(QString::fromUtf8(notice.readAll()))
                             : QString::fromUtf8(
                                   "I crediti non si possono leggere (%1). Sono anche nel file NOTICE "
                                   "installato con il programma.")
                                   .arg(notice.errorString());
    auto* credits = new QPlainTextEdit(text, this);
    credits->setObjectName(QStringLiteral("txt_crediti"));
    credits->setReadOnly(true);
    credits->setMinimumSize(560, 300);

    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("cmd_chiudi"));
    close->setDefault(true);
    // accept() only hides the box, which is not set to delete itself on closing, so the same
    // object can be shown again.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(summary);
    layout->addWidget(licence);
    layout->addWidget(terrain);
    layout->addWidget(credits);
    layout->addLayout(buttons);
}

}  // namespace solmira
