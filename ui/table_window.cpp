// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/table_window.h"

#include "core/failure.h"
#include "engine/almanac_text.h"
#include "ui/almanac_pages.h"
#include "ui/qt_resources.h"
#include "ui/text_conversion.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <set>

namespace solmira {
namespace {

// Where the choice of clock is remembered; under another key an earlier choice would not be found
// and standard time would be preselected.
const QString kSettingClock = QStringLiteral("tabella/ora_orologio");

// The program's few settings, in an INI file of the user's (the same on every system).
std::unique_ptr<QSettings> settings()
{
    // Each call opens the settings afresh. Callers use the result within one statement, and its
    // destruction there writes a changed value out, so no separate sync is needed.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Solmira"),
                                       QStringLiteral("solmira"));
}

QString province_of(const QString& entry)
{
    // Takes what stands between the last opening bracket and the final character, which is
    // expected to be the closing one. For "Roma (RM)", 9 characters with the bracket at 5, it
    // takes 9 - 5 - 2 = 2 characters from position 6: "RM". An entry without a bracket gives an
    // empty string.
    const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
    return open >= 0 ? entry.mid(open + 1, entry.size() - open - 2) : QString();
}

}  // namespace

TableWindow::TableWindow(const Module1& module, MessagePresenter presenter, QWidget* parent)
    : QWidget(parent, Qt::Window), module_(module), presenter_(std::move(presenter))
{
    setObjectName(QStringLiteral("frm_tabella"));
    try {
        clock_.emplace(QtResources().fetch("ore", "stringa"));
    } catch (const Failure&) {
        // Without Italy's clock data only standard time is offered.
    }

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lbl_intestazione"));
    heading_->setWordWrap(true);
    basis_ = new QComboBox(this);
    basis_->setObjectName(QStringLiteral("cmb_ora"));
    basis_->addItem(QStringLiteral("Ora solare (UTC+1)"));
    // Clock time is entry 1 and exists only when the clock data was loaded; the constructor, the
    // change handler and rebuild() rely on this numbering.
    if (clock_) basis_->addItem(QStringLiteral("Ora dell'orologio"));
    basis_->setAccessibleName(QStringLiteral("Ora mostrata"));
    // Restored before the signal is connected: the handler calls rebuild(), which needs the model
    // and view created further down, and it would also write the setting back. Without clock data
    // entry 0 is chosen and the stored preference stays untouched.
    basis_->setCurrentIndex(clock_ && settings()->value(kSettingClock, false).toBool() ? 1 : 0);
    connect(basis_, &QComboBox::currentIndexChanged, this, [this](int i) {
        settings()->setValue(kSettingClock, i == 1);
        rebuild();
    });
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton* csv = button("cmd_csv", QString::fromUtf8("CSV…"));
    QPushButton* pdf = button("cmd_pdf", QString::fromUtf8("PDF…"));
    QPushButton* print = button("cmd_stampa", QString::fromUtf8("Stampa…"));
    connect(csv, &QPushButton::clicked, this, [this] { offer_save(QStringLiteral("CSV"), &TableWindow::write_csv); });
    connect(pdf, &QPushButton::clicked, this, [this] { offer_save(QStringLiteral("PDF"), &TableWindow::write_pdf); });
    connect(print, &QPushButton::clicked, this, &TableWindow::print);

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("tab_anno"));
    model_ = new AlmanacModel(view_);
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view_->setAccessibleName(QStringLiteral("Tabella dell'anno"));

    auto* tools = new QHBoxLayout;
    tools->addWidget(basis_);
    tools->addStretch();
    for (QPushButton* b : {csv, pdf, print}) tools->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addLayout(tools);
    layout->addWidget(view_);
    resize(860, 640);
}

void TableWindow::show_year(const QString& entry, const DatiPaese& place, int year, QDate today)
{
    entry_ = entry;
    place_ = place;
    year_ = year;
    today_ = today;
    setWindowTitle(QString::fromUtf8("Tabella %1 – %2").arg(year).arg(entry));
    // Comes before the row is selected, because filling the model resets it and a reset clears the
    // view's selection.
    rebuild();
    if (today.year() == year) {
        // Rows run one a day from 1 January, so day 1 is row 0; 1 March of a common year is day 60
        // and therefore row 59.
        const int row = today.dayOfYear() - 1;
        view_->selectRow(row);
        view_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
    } else {
        view_->scrollToTop();
    }
    // The window may already be open behind others, where show() alone would change nothing; the
    // next two calls bring it forward and ask for the focus.
    show();
    raise();
    activateWindow();
}

QString TableWindow::heading_text() const
{
    // The same text stands above the table and is handed to the page painter for PDF and print. It
    // takes the kind of time from the model rather than the combo box, so it describes the rows
    // the model holds.
    return QString::fromUtf8("%1, provincia %2 – latitudine %3 N, longitudine %4 E – anno %5\nOrari in %6")
        .arg(entry_, province_of(entry_))
        .arg(double{place_.lat}, 0, 'f', 4)
        .arg(double{place_.long_}, 0, 'f', 4)
        .arg(year_)
        .arg(model_->clock_time() ? QStringLiteral("ora dell'orologio (ora legale compresa)")
                                  : QStringLiteral("ora solare (UTC+1)"));
}

void TableWindow::rebuild()
{
    // The test of clock_ guards the dereference in the next statement. A null pointer there asks
    // for standard time, and the same flag goes to the model so that rows and column headings
    // agree.
    const bool clock_time = clock_ && basis_->currentIndex() == 1;
    model_->set_days(year_table(module_, place_, year_, clock_time ? &*clock_ : nullptr), clock_time);
    // Must follow set_days(), since the heading reads clock_time() back from the model.
    heading_->setText(heading_text());
}

QString TableWindow::selected_text() const
{
    // The selection lists one index for each cell, in no promised order; the set reduces them to
    // one number a row, in ascending order, so the copied days follow the table.
    std::set<int> rows;
    for (const QModelIndex& i : view_->selectionModel()->selectedIndexes()) rows.insert(i.row());
    QStringList lines;
    QStringList header;
    for (const std::string& c : almanac_columns(program_text(model_->basis()), model_->clock_time()))
        header.append(qt_text(c));
    lines.append(header.join(QLatin1Char('\t')));
    for (const int r : rows) lines.append(model_->row_texts(r).join(QLatin1Char('\t')));
    // The text ends with a line break; with no row selected it is the header line alone.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TableWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selected_text());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TableWindow::refuse(const QString& path, const QString& why)
{
    MessageRequest r;
    // Both arguments are put in with one call, so a "%2" within the path is kept as text and not
    // replaced by the reason.
    r.prompt = QString::fromUtf8("Impossibile scrivere il file \"%1\": %2.\nNessun file è stato scritto.").arg(path, why);
    r.title = QStringLiteral("Tabella");
    r.kind = MessageKind::Warning;
    r.parent = this;
    presenter_(r);
}

void TableWindow::offer_save(const QString& kind, bool (TableWindow::*write)(const QString&))
{
    // For "CSV" and the year 2026 this leads to the suggested name "tabella-2026.csv" and the
    // filter "CSV (*.csv)".
    const QString suffix = kind.toLower();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salva la tabella come %1").arg(kind),
                                                      QStringLiteral("tabella-%1.%2").arg(year_).arg(suffix),
                                                      QStringLiteral("%1 (*.%2)").arg(kind, suffix));
    // An empty path means the dialog was cancelled. The writer's result can be dropped here
    // because save() has already reported a failure through refuse().
    if (!path.isEmpty()) (this->*write)(path);
}

bool TableWindow::save(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    // Into a temporary file beside it, then put in its place: whole or not at all.
    QSaveFile file(path);
    // The steps stop at the first failure. Without a successful commit() the temporary file is
    // discarded when file goes out of scope, and an existing file at path keeps its contents. The
    // reason is read from file while it is still alive.
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit()) {
        refuse(path, file.errorString());
        return false;
    }
    return true;
}

bool TableWindow::write_csv(const QString& path)
{
    // The whole text is built before the file is opened, from the rows and kind of time now in the
    // model.
    const std::string bytes = almanac_csv(model_->days(), program_text(model_->basis()), model_->clock_time());
    return save(path, [&](QIODevice& file) {
        // A short write counts as a failure, so a truncated table is never committed.
        return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    });
}

bool TableWindow::write_pdf(const QString& path)
{
    return save(path, [&](QIODevice& file) {
        // Local to this function so that it is destroyed, and the document completed, before
        // save() goes on to commit().
        QPdfWriter pdf(&file);  // writes the file as it ends
        pdf.setResolution(300);
        pdf.setTitle(windowTitle());
        pdf.setCreator(QStringLiteral("Solmira"));
        paint_pages(pdf, pdf.resolution());
        // Nothing is checked here: QSaveFile remembers a failed write, and commit() then returns
        // false, which save() reports.
        return true;
    });
}

void TableWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Stampa la tabella"));
    // The resolution is read after the dialog, since the printer chosen there may differ from the
    // default one. Cancelling paints nothing.
    if (dialog.exec() == QDialog::Accepted) paint_pages(printer, printer.resolution());
}

void TableWindow::paint_pages(QPagedPaintDevice& device, int dpi)
{
    // Shared by PDF and print, which differ in device and resolution; dpi must be that of the
    // device, as the page painter gets it separately.
    paint_almanac_pages(device, dpi, *model_, heading_text(), font());
}

}  // namespace solmira
