// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// carica_dati: fills the day table and the comune table from the three embedded texts and hands
// the comuni's names, in order, to a sink (the window's list). It catches nothing; failures go
// to the caller.

#include "data/module1.h"

#include <cstddef>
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

// Where the catalogue's entries go, in the catalogue's order: the comune list, or whatever
// stands in for it.
class EntrySink {
public:
    virtual ~EntrySink() = default;
    // Told before the entries come: at most count of them, at most bytes of text in all, so that
    // room can be made once.
    virtual void expect_entries(std::size_t /*count*/, std::size_t /*bytes*/) {}
    virtual void append_entry(std::string_view text) = 0;
};

// The day table: decl and tm12 of slots 1 to 366.
void load_day_table(Module1& module, ResourceSource& resources);

// The catalogue: every record k (0-based) becomes entry k and slot k + 1.
void load_catalogue(Module1& module, EntrySink& entries, ResourceSource& resources);

// The day table, then the catalogue.
void carica_dati(Module1& module, EntrySink& entries, ResourceSource& resources);

}  // namespace solmira
