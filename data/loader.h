// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// carica_dati: fills the day table, the locality table and the commune list from the three
// embedded texts. It arms no trap; failures go to the caller.

#include "core/toolkit.h"
#include "data/module1.h"

#include <string>
#include <string_view>

namespace solmira {

// The program's own resources, fetched by name and type as bytes that stay valid for as long as
// the source lives (the embedded ones are read in place, not copied). Lookup ignores case; a
// missing resource raises a Failure.
class ResourceSource {
public:
    virtual ~ResourceSource() = default;
    virtual std::string_view fetch(std::string_view name, std::string_view type) = 0;
};

// Steps 1 and 2: decl and tm12 of slots 1 to 366.
void load_day_table(Module1& module, ResourceSource& resources);

// Step 3: every catalogue record k (0-based) becomes list entry k and slot k + 1.
void load_catalogue(Module1& module, Toolkit& toolkit, ResourceSource& resources);

void carica_dati(Module1& module, Toolkit& toolkit, ResourceSource& resources);

}  // namespace solmira
