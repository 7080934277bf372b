// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own resources on Qt's resource system.

#include "data/loader.h"

#include <QByteArray>

#include <vector>

namespace solmira {

// "STRINGA" resources embedded with Qt's resource system, looked up ignoring case.
class QtResources : public ResourceSource {
public:
    std::string_view fetch(std::string_view name, std::string_view type) override;

private:
    std::vector<QByteArray> inflated_;  // what a compressed resource gave, kept for its views
};

}  // namespace solmira
