// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reference files of tests/data, for GoogleTest and Qt Test programs alike.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace solmira::testing {

using DataRow = std::vector<std::string>;

// The lines of tests/data/name, comment lines (#) and blank ones skipped, each cut at sep (an
// empty last field is kept). A file that cannot be read is an error, not an empty table.
inline std::vector<DataRow> data_rows(const std::string& name, char sep)
{
    std::ifstream in(std::string(SOLMIRA_TEST_DATA_DIR) + "/" + name);
    if (!in) throw std::runtime_error("cannot read tests/data/" + name);
    std::vector<DataRow> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        DataRow fields;
        std::istringstream s(line);
        for (std::string field; std::getline(s, field, sep);) fields.push_back(field);
        if (line.back() == sep) fields.emplace_back();
        rows.push_back(std::move(fields));
    }
    return rows;
}

}  // namespace solmira::testing
