// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's layout, written once: the window, the layout test, the start-up benchmark
// and the shell tests that drive the window on a screen all read it. Plain data, no Qt, so that
// a program without a window can print it.

#include <stdexcept>
#include <string_view>

namespace solmira {

// The three faces of the layout; where the platform lacks one, look-alikes of the same size and
// style stand in (layout_fonts.h).
enum class Face { Verdana, MsSansSerif, ArialNarrow };

struct LayoutFont {
    Face face = Face::Verdana;
    int pixels = 0;  // at 96 dots per inch; 0: the control has no font of its own
    bool bold = false;
    bool italic = false;
};

enum class ControlKind { Label, Picture, Frame, DateField, List, Button };

struct LayoutRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct ControlLayout {
    const char* name;  // the control's objectName
    ControlKind kind;
    const char* parent;  // the window or the frame, by name
    LayoutRect rect;     // in pixels, from the parent's top-left corner
    const char* text;    // UTF-8 caption at design; a picture's resource; nullptr for none
    LayoutFont font;
};

inline constexpr const char* kWindowName = "frm_solmira";
inline constexpr const char* kFrameName = "Fra_param";

// The client area on the screen: placed, not centred, and fixed in size.
inline constexpr LayoutRect kClientArea{145, 29, 781, 586};

// In the order the controls are made, which is also their stacking order (a later one is drawn
// over an earlier one it overlaps: Label10 over the list's top edge, lbl_localita over the
// pictures when its text is long). The frame comes before the controls inside it.
inline constexpr ControlLayout kWindowLayout[] = {
    {"Label1",
     ControlKind::Label,
     kWindowName,
     {96, 8, 521, 49},
     "S O L M I R A       D E L       S O L E",
     {Face::ArialNarrow, 24, true}},
    {"img_sorge", ControlKind::Picture, kWindowName, {56, 56, 145, 121}, ":/pictures/sorge.gif", {}},
    {"img_mezz", ControlKind::Picture, kWindowName, {264, 80, 150, 103}, ":/pictures/mezz.gif", {}},
    {"img_tram", ControlKind::Picture, kWindowName, {488, 56, 177, 123}, ":/pictures/tram.gif", {}},
    {"lbl_localita", ControlKind::Label, kWindowName, {328, 48, 80, 23}, "", {Face::Verdana, 19, true}},
    {"Label2", ControlKind::Label, kWindowName, {80, 208, 97, 25}, "Sorge", {Face::Verdana, 19, true}},
    {"Label3", ControlKind::Label, kWindowName, {280, 208, 145, 25}, "Mezzogiorno", {Face::Verdana, 19, true}},
    {"Label4", ControlKind::Label, kWindowName, {520, 208, 121, 25}, "Tramonta", {Face::Verdana, 19, true}},
    {"lbl_sorge", ControlKind::Label, kWindowName, {80, 240, 105, 33}, "00:00", {Face::Verdana, 21, true}},
    {"lbl_mezz", ControlKind::Label, kWindowName, {304, 240, 105, 33}, "00:00", {Face::Verdana, 21, true}},
    {"lbl_tram", ControlKind::Label, kWindowName, {536, 240, 105, 33}, "00:00", {Face::Verdana, 21, true}},
    {"Fra_param", ControlKind::Frame, kWindowName, {72, 288, 593, 145}, nullptr, {}},
    {"Txt_giorno", ControlKind::DateField, kFrameName, {120, 24, 65, 27}, "", {Face::MsSansSerif, 18, true}},
    {"Txt_mese", ControlKind::DateField, kFrameName, {120, 56, 65, 27}, "", {Face::MsSansSerif, 18, true}},
    {"txt_anno", ControlKind::DateField, kFrameName, {120, 88, 65, 27}, "", {Face::MsSansSerif, 18, true}},
    {"cmb_paesi", ControlKind::List, kFrameName, {224, 88, 345, 26}, "", {Face::Verdana, 15, true}},
    {"Cmd_calcola", ControlKind::Button, kWindowName, {248, 448, 121, 41}, "Calcola", {Face::MsSansSerif, 18, true}},
    {"cmd_mappa", ControlKind::Button, kWindowName, {392, 448, 121, 41}, "Mappa", {Face::MsSansSerif, 18, true}},
    // Beyond the original layout: the year's table, beside Mappa and of its size.
    {"cmd_tabella", ControlKind::Button, kWindowName, {536, 448, 121, 41}, "Tabella", {Face::MsSansSerif, 18, true}},
    {"Label7", ControlKind::Label, kFrameName, {24, 88, 89, 25}, "Anno", {Face::Verdana, 19, true}},
    {"Label6", ControlKind::Label, kFrameName, {24, 56, 89, 25}, "Mese", {Face::Verdana, 19, true}},
    {"Label5", ControlKind::Label, kFrameName, {24, 24, 89, 25}, "Giorno", {Face::Verdana, 19, true}},
    {"Label8", ControlKind::Label, kFrameName, {256, 16, 329, 25}, "L O  C  A  L  I  T  A'", {Face::Verdana, 19, true}},
    {"Label9",
     ControlKind::Label,
     kFrameName,
     {264, 40, 313, 25},
     "T  U  T  T  I     I      C  O  M  U  N  I",
     {Face::MsSansSerif, 16, false, true}},
    {"Label10",
     ControlKind::Label,
     kFrameName,
     {272, 64, 313, 25},
     "I T A L I A N I",
     {Face::MsSansSerif, 16, false, true}},
    {"lbl_info",
     ControlKind::Label,
     kWindowName,
     {72, 504, 657, 57},
     "Imposta la data,  seleziona una localit\xC3\xA0,   clicca su calcola",
     {Face::Verdana, 19, true, true}},
};

// The row of a control; a name that is not in the table is a programming error.
constexpr const ControlLayout& layout_of(std::string_view name)
{
    for (const ControlLayout& c : kWindowLayout)
        if (name == c.name) return c;
    throw std::invalid_argument("no such control in the window's layout");
}

// A control's rectangle from the client area's top-left corner (the frame's children moved by
// the frame's place).
constexpr LayoutRect in_client_area(const ControlLayout& c)
{
    LayoutRect r = c.rect;
    if (std::string_view(c.parent) != kWindowName) {
        const LayoutRect& p = layout_of(c.parent).rect;
        r.x += p.x;
        r.y += p.y;
    }
    return r;
}

}  // namespace solmira
