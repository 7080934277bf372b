// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window/qt_toolkit.h"

#include "catalogue/commune_model.h"
#include "catalogue/commune_search.h"
#include "core/numeric.h"

#include <QComboBox>

namespace solmira {

QtToolkit::QtToolkit(QComboBox* list, CommuneModel* communes, CommuneSearch* search, QWidget* window,
                     MessagePresenter presenter)
    : list_(list), communes_(communes), search_(search), window_(window), presenter_(std::move(presenter))
{
}

std::int16_t QtToolkit::selection_index()
{
    flush_localities();
    const int current = list_->currentIndex();
    const QString text = list_->currentText();
    // Text typed into the edit area chooses the comune it names ("milano", "roma(rm)",
    // "castelletto sopra ticino"); anything else chooses nothing.
    int chosen = current >= 0 && list_->itemText(current) == text ? current : communes_->row_of(text);
    if (chosen < 0 && search_) chosen = search_->resolve(text).row;
    return to_int16(chosen, "indice della localita' scelta");
}

void QtToolkit::append_entry(std::string_view text) { communes_->append(text); }

void QtToolkit::expect_entries(std::size_t count, std::size_t bytes) { communes_->reserve(count, bytes); }

void QtToolkit::flush_localities()
{
    const QString edit_text = list_->currentText();
    const bool nothing_chosen = list_->currentIndex() < 0;
    const int before = list_->count();
    communes_->publish();
    // The list chooses its first entry when an empty list is filled.
    if (nothing_chosen && list_->count() != before) {
        list_->setCurrentIndex(-1);
        list_->setEditText(edit_text);
    }
}

void QtToolkit::message_box(std::string_view prompt, MessageKind kind, std::optional<std::string_view> title)
{
    presenter_(message_request(prompt, kind, title, window_));
}

}  // namespace solmira
