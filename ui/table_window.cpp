// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/table_window.h"

#include "catalogue/qt_resources.h"
#include "catalogue/text_conversion.h"
#include "core/failure.h"
#include "engine/almanac_text.h"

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

const QString kSettingClock = QStringLiteral("tabella/ora_orologio");

// The program's few settings, in an INI file of the user's (the same on every system).
std::unique_ptr<QSettings> settings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Solmira"),
                                       QStringLiteral("solmira"));
}

QString province_of(const QString& entry)
{
    const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
    return open >= 0 ? entry.mid(open + 1, entry.size() - open - 2) : QString();
}

// Months as the pages take them: never split, as many whole months as a page holds.
std::vector<std::vector<int>> pages_of_months(const std::vector<AlmanacDay>& days, int rows_per_page)
{
    std::vector<std::vector<int>> pages(1);
    int used = 0;
    for (int month = 1; month <= 12; ++month) {
        const int rows = static_cast<int>(std::count_if(days.begin(), days.end(),
                                                        [month](const AlmanacDay& d) { return d.date.month == month; }));
        // One more row for the month's gap.
        if (used > 0 && used + rows + 1 > rows_per_page) {
            pages.emplace_back();
            used = 0;
        }
        pages.back().push_back(month);
        used += rows + 1;
    }
    return pages;
}

}  // namespace

AlmanacModel::AlmanacModel(QObject* parent) : QAbstractTableModel(parent) {}

void AlmanacModel::set_days(std::vector<AlmanacDay> days, bool clock_time)
{
    beginResetModel();
    days_ = std::move(days);
    clock_time_ = clock_time;
    headers_.clear();
    // The basis is in the heading; the columns keep their short names.
    for (const std::string& column : almanac_columns(program_text(basis()), clock_time_)) {
        QString name = qt_text(column);
        name = name.left(name.indexOf(QStringLiteral(" (")));
        headers_.append(name.replace(QStringLiteral(" civile"), QStringLiteral("\ncivile")));
    }
    cells_.clear();
    cells_.reserve(days_.size());
    for (const AlmanacDay& d : days_) {
        QStringList& row = cells_.emplace_back();
        for (const std::string& field : almanac_fields(d, clock_time_)) row.append(qt_text(field));
    }
    endResetModel();
}

QString AlmanacModel::basis() const
{
    return qt_text(almanac_basis(clock_time_));
}

int AlmanacModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(days_.size());
}

int AlmanacModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant AlmanacModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const AlmanacDay& d = days_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) return row_texts(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role == Qt::FontRole && d.clock_change) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::ToolTipRole && d.clock_change) return QStringLiteral("Giorno del cambio dell'ora");
    return {};
}

QVariant AlmanacModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return {};
    return headers_[section];
}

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
    if (clock_) basis_->addItem(QStringLiteral("Ora dell'orologio"));
    basis_->setAccessibleName(QStringLiteral("Ora mostrata"));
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
    rebuild();
    if (today.year() == year) {
        const int row = today.dayOfYear() - 1;
        view_->selectRow(row);
        view_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
    } else {
        view_->scrollToTop();
    }
    show();
    raise();
    activateWindow();
}

QString TableWindow::heading_text() const
{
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
    const bool clock_time = clock_ && basis_->currentIndex() == 1;
    model_->set_days(year_table(module_, place_, year_, clock_time ? &*clock_ : nullptr), clock_time);
    heading_->setText(heading_text());
}

QString TableWindow::selected_text() const
{
    std::set<int> rows;
    for (const QModelIndex& i : view_->selectionModel()->selectedIndexes()) rows.insert(i.row());
    QStringList lines;
    QStringList header;
    for (const std::string& c : almanac_columns(program_text(model_->basis()), model_->clock_time()))
        header.append(qt_text(c));
    lines.append(header.join(QLatin1Char('\t')));
    for (const int r : rows) lines.append(model_->row_texts(r).join(QLatin1Char('\t')));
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
    r.prompt = QString::fromUtf8("Impossibile scrivere il file \"%1\": %2.\nNessun file è stato scritto.").arg(path, why);
    r.title = QStringLiteral("Tabella");
    r.kind = MessageKind::Warning;
    r.parent = this;
    presenter_(r);
}

void TableWindow::offer_save(const QString& kind, bool (TableWindow::*write)(const QString&))
{
    const QString suffix = kind.toLower();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salva la tabella come %1").arg(kind),
                                                      QStringLiteral("tabella-%1.%2").arg(year_).arg(suffix),
                                                      QStringLiteral("%1 (*.%2)").arg(kind, suffix));
    if (!path.isEmpty()) (this->*write)(path);
}

bool TableWindow::save(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    // Into a temporary file beside it, then put in its place: whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit()) {
        refuse(path, file.errorString());
        return false;
    }
    return true;
}

bool TableWindow::write_csv(const QString& path)
{
    AlmanacHeading heading;
    heading.commune = program_text(entry_.left(entry_.lastIndexOf(QLatin1Char('('))).trimmed());
    heading.province = program_text(province_of(entry_));
    heading.latitude = place_.lat;
    heading.longitude = place_.long_;
    heading.year = year_;
    heading.clock_time = model_->clock_time();
    const std::string bytes = almanac_csv(model_->days(), heading);
    return save(path, [&](QIODevice& file) {
        return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    });
}

bool TableWindow::write_pdf(const QString& path)
{
    return save(path, [&](QIODevice& file) {
        QPdfWriter pdf(&file);  // writes the file as it ends
        pdf.setResolution(300);
        pdf.setTitle(windowTitle());
        pdf.setCreator(QStringLiteral("Solmira"));
        paint_pages(pdf, pdf.resolution());
        return true;
    });
}

void TableWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Stampa la tabella"));
    if (dialog.exec() == QDialog::Accepted) paint_pages(printer, printer.resolution());
}

void TableWindow::paint_pages(QPagedPaintDevice& device, int dpi)
{
    // A4, the heading on every page, whole months only, page numbers; rows at 7 pt, readable at
    // 100 %. What is printed is what the window shows.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    QPainter p(&device);
    const QRect area(QPoint(0, 0), device.pageLayout().paintRectPixels(dpi).size());
    QFont body = font();
    body.setPointSizeF(7.0);
    QFont title = body;
    title.setPointSizeF(9.0);
    title.setBold(true);
    QFont bold = body;
    bold.setBold(true);
    const int line = QFontMetrics(body, &device).height() * 11 / 10;
    const int title_line = QFontMetrics(title, &device).height();
    const QStringList heading = heading_text().split(QLatin1Char('\n'));
    const int header_height = title_line * 2 + line * 3;
    const int footer_height = line * 2;
    const int rows_per_page = (area.height() - header_height - footer_height) / line;
    const auto pages = pages_of_months(model_->days(), rows_per_page);

    const int columns = model_->columnCount();
    // The date column twice as wide as the others.
    const int unit = area.width() / (columns + 1);
    auto column_rect = [&](int c, int y) {
        const int x = c == 0 ? 0 : unit * (c + 1);
        return QRect(x, y, c == 0 ? unit * 2 : unit, line);
    };
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0) device.newPage();
        int y = 0;
        p.setFont(title);
        p.drawText(QRect(0, y, area.width(), title_line), Qt::AlignLeft, heading.value(0));
        y += title_line;
        p.setFont(body);
        p.drawText(QRect(0, y, area.width(), title_line), Qt::AlignLeft, heading.value(1));
        y += title_line + line / 2;
        p.setFont(bold);
        for (int c = 0; c < columns; ++c) {
            QRect r = column_rect(c, y);
            r.setHeight(line * 2);
            p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom,
                       model_->headerData(c, Qt::Horizontal).toString());
        }
        y += line * 2;
        p.drawLine(0, y, area.width(), y);
        y += line / 2;
        for (const int month : pages[page]) {
            for (std::size_t i = 0; i < model_->days().size(); ++i) {
                const AlmanacDay& d = model_->days()[i];
                if (d.date.month != month) continue;
                p.setFont(d.clock_change ? bold : body);
                const QStringList& texts = model_->row_texts(static_cast<int>(i));
                for (int c = 0; c < columns; ++c) p.drawText(column_rect(c, y), Qt::AlignCenter, texts.value(c));
                y += line;
            }
            y += line;  // a gap between months
        }
        p.setFont(body);
        p.drawText(QRect(0, area.height() - line, area.width(), line), Qt::AlignHCenter,
                   QStringLiteral("Pagina %1 di %2").arg(page + 1).arg(pages.size()));
    }
}

}  // namespace solmira
