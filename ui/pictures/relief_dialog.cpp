// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/relief_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace solmira {

// Shows the relief map with OK and Annulla and hands back the point chosen on it. The view holds
// that point throughout; choose_point runs the dialog modally and reads it after OK, while the
// dialog still exists. The point starts at the place given, so OK pressed at once returns the same
// coordinates.
ReliefDialog::ReliefDialog(TileSource tiles, double latitude, double longitude, std::vector<ReliefMark> marks,
                           QWidget* parent)
    : QDialog(parent), view_(new ReliefView(std::move(tiles), this))
{
    setObjectName(QStringLiteral("frm_luogo"));
    setWindowTitle(QStringLiteral("Luogo"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmd_annulla"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* hint =
        new QLabel(QStringLiteral("Un clic o i tasti freccia spostano il punto (100 m; con Maiusc 1 km)."), this);
    hint->setObjectName(QStringLiteral("lbl_aiuto"));
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    resize(720, 660);
    view_->show_place(latitude, longitude, std::move(marks));
    view_->setFocus();
}

std::optional<ChosenPoint> choose_point(QWidget* parent, TileSource tiles, double latitude, double longitude,
                                        std::vector<ReliefMark> marks)
{
    ReliefDialog dialog(std::move(tiles), latitude, longitude, std::move(marks), parent);
    // Escape and closing the window count as a refusal too, since anything but Accepted gives no
    // point.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Returned by value, because the view that holds the point is destroyed with the dialog on
    // leaving.
    return dialog.point();
}

}  // namespace solmira
