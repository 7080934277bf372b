// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one window: its controls, the start-up sequence, the date-field guards and its
// commands (Calcola, Mappa, the year's table, the credits).

#include "data/loader.h"
#include "data/module1.h"
#include "engine/calendar.h"
#include "engine/solar.h"
#include "ui/main_window/locality_finder.h"
#include "ui/main_window/qt_toolkit.h"
#include "ui/message_box.h"

#include <QDate>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace solmira {

class AboutBox;
class TableWindow;
class CommuneModel;
class CommuneSearch;
class DateField;
class InstanceLock;
class LocalityFinder;
struct ControlLayout;

// What the window takes from its surroundings; tests replace any of them.
struct WindowServices {
    std::function<QDate()> today;                  // the system's date
    std::function<bool()> previous_instance;       // true when another copy runs
    std::shared_ptr<ResourceSource> resources;     // the embedded data texts
    MessagePresenter show_message;                 // modal message boxes
    std::function<bool(const QString&)> open_url;  // the browser; false when it did not open
};
// The real services. The previous-instance query asks lock, which must outlive the window;
// without one no other copy is looked for.
WindowServices default_services(InstanceLock* lock = nullptr);

class frm_solmira : public QWidget {
    Q_OBJECT
public:
    explicit frm_solmira(WindowServices services);
    ~frm_solmira() override;

    enum class Start { Ready, AlreadyRunning };
    // The start-up sequence. Failures of the loader pass to the caller.
    Start Form_Load();
    // Start-up, then the event loop; a start-up failure is reported and gives a non-zero status.
    int run();

    void Cmd_calcola_Click();
    void cmd_mappa_Click();
    // The credits box, from F1 or the context menu of the window's background.
    void show_about();
    // The year's table of the comune and year of the last successful calculation.
    void cmd_tabella_Click();

    const Module1& module() const { return *module_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void build_controls();
    QWidget* make_control(const ControlLayout& c, QWidget* parent);
    void set_looks();
    void use_system_colours();
    void set_localita_caption(const QString& text);
    void describe_for_screen_readers();
    void show_time(QLabel* label, const QString& time);
    void show_message(std::string_view prompt, MessageKind kind, std::optional<std::string_view> title = std::nullopt);
    // The calculation for list entry chosen on day, with the polar message when there is one.
    SolarDay calculate_sun(std::int16_t chosen, std::int16_t day);
    void show_sun(const SolarDay& sun);
    void show_table(bool bring_forward);

    void Txt_giorno_Change();
    void Txt_mese_Change();
    void txt_anno_Change();
    void Txt_giorno_LostFocus();
    void Txt_mese_LostFocus();
    void take_focus_back(DateField* field);

    WindowServices services_;
    // The Qt children below point into these; the destructor deletes the children first.
    std::unique_ptr<Module1> module_;
    std::unique_ptr<CommuneSearch> search_;
    std::unique_ptr<QtToolkit> toolkit_;
    // Qt children of cmb_paesi.
    CommuneModel* communes_ = nullptr;
    LocalityFinder* finder_ = nullptr;
    std::optional<QList<LocalityFinder::SavedOffer>> saved_offers_;  // read on the first search
    AboutBox* about_ = nullptr;                                      // a Qt child, made when first asked for
    TableWindow* table_ = nullptr;                                   // likewise
    int last_row_ = -1;                                              // the last successful calculation's entry and date
    CalendarDate last_date_;
    QPixmap background_;
    bool taking_focus_back_ = false;

    QLabel* Label1 = nullptr;
    QLabel* img_sorge = nullptr;
    QLabel* img_mezz = nullptr;
    QLabel* img_tram = nullptr;
    QLabel* lbl_localita = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lbl_sorge = nullptr;
    QLabel* lbl_mezz = nullptr;
    QLabel* lbl_tram = nullptr;
    QFrame* Fra_param = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    DateField* Txt_giorno = nullptr;
    DateField* Txt_mese = nullptr;
    DateField* txt_anno = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* cmb_paesi = nullptr;
    QPushButton* Cmd_calcola = nullptr;
    QPushButton* cmd_mappa = nullptr;
    QPushButton* cmd_tabella = nullptr;
    QLabel* lbl_info = nullptr;
};

}  // namespace solmira
