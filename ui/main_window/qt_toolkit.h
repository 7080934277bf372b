// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's comune list and message boxes as the engine's calculation and the loader see
// them.

#include "core/toolkit.h"
#include "data/loader.h"
#include "ui/message_box.h"

class QComboBox;
class QWidget;

namespace solmira {

class CommuneModel;
class CommuneSearch;

class QtToolkit : public Toolkit, public EntrySink {
public:
    // The list shows the entries of comuni; search tells which one a typed name names.
    QtToolkit(QComboBox* list, CommuneModel* communes, CommuneSearch* search, QWidget* window,
              MessagePresenter presenter);

    std::int16_t selection_index() override;
    void message_box(std::string_view prompt, MessageKind kind, std::optional<std::string_view> title) override;
    // The loader's entries go to the list's model, held back until flush_localities.
    void expect_entries(std::size_t count, std::size_t bytes) override;
    void append_entry(std::string_view text) override;

    // Shows the entries appended so far in the list at once, keeping the edit text and "nothing
    // chosen".
    void flush_localities();

    void show(const MessageRequest& request) const { presenter_(request); }

private:
    QComboBox* list_;
    CommuneModel* communes_;
    CommuneSearch* search_;
    QWidget* window_;
    MessagePresenter presenter_;
};

}  // namespace solmira
