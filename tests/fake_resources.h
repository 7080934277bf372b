// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resources for the loader tests: a table of texts in memory, or the committed resource files.

#include "core/failure.h"
#include "data/loader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace solmira::testing {

// Serves the loader's texts from a map in memory, which a test fills by hand or from the committed
// files. A lookup folds the requested name and type to upper case but not the map's keys, so a key
// stored in lower case is never found.
inline std::string upper(std::string_view s)
{
    std::string u(s);
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return u;
}

class FakeResources : public ResourceSource {
public:
    std::map<std::string, std::string> texts;  // by upper-case name
    std::vector<std::string> fetched;

    std::string_view fetch(std::string_view name, std::string_view type) override
    {
        // Recorded before the checks, so refused requests are listed too, spelled as the caller
        // gave them.
        fetched.push_back(std::string(name) + "/" + std::string(type));
        const auto it = texts.find(upper(name));
        if (upper(type) != "STRINGA" || it == texts.end())
            throw Failure(kFailureMissingResource, "Risorsa " + std::string(name) + " mancante");
        // The view points into texts: changing or erasing that entry, or destroying this object,
        // invalidates it.
        return it->second;
    }
};

inline std::string read_committed(const std::string& name)
{
    std::ifstream in(std::string(SOLMIRA_RESOURCE_DIR) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read resource " + name);
    std::ostringstream s;
    // An empty file sets failbit on s, yet str() still returns an empty text.
    s << in.rdbuf();
    return s.str();
}

inline FakeResources committed_resources()
{
    FakeResources r;
    for (const char* name : {"DECL", "TM12", "PAESI"}) r.texts[name] = read_committed(name);
    return r;
}

}  // namespace solmira::testing
