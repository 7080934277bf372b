// SPDX-License-Identifier: GPL-3.0-or-later
// solmira-tabella on damaged embedded texts: status 4, why on standard error, no table.

#include "fake_resources.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

// The tool itself, without its main: run() takes the embedded texts from its caller.
#define SOLMIRA_TABELLA_NO_MAIN
#include SOLMIRA_TABELLA_SOURCE

namespace {

using solmira::testing::FakeResources;
using solmira::testing::read_committed;

// What one file descriptor received while step ran.
class Captured {
public:
    // Member order matters: fd_ and file_ are initialised in the order they are declared, then the
    // body redirects fd_ into the unnamed temporary file.
    explicit Captured(int fd) : fd_(fd), file_(std::tmpfile())
    {
        // Text still buffered from before goes to the old target; otherwise it would turn up in
        // the capture.
        std::fflush(nullptr);
        saved_ = dup(fd_);
        dup2(fileno(file_), fd_);
    }
    ~Captured() { std::fclose(file_); }
    // Ends the capture and returns its bytes. Call it exactly once: it puts the descriptor back
    // and closes the saved copy, which the destructor does not do.
    std::string text()
    {
        // Output to a file is buffered, so it must be pushed out while fd_ still points at the
        // file.
        std::fflush(nullptr);
        dup2(saved_, fd_);
        close(saved_);
        std::string out;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) out += static_cast<char>(c);
        return out;
    }

private:
    int fd_;
    std::FILE* file_;
    int saved_ = -1;
};

struct Outcome {
    int status = -1;
    std::string out, err;
};

// run() receives only the resources; the arguments travel through the application object.
// QCoreApplication keeps references to argc and argv, so both are locals that outlive it.
Outcome run_tool(std::vector<std::string> args, FakeResources& resources)
{
    args.insert(args.begin(), "solmira-tabella");
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change from here on.
    for (std::string& a : args) argv.push_back(a.data());
    int argc = static_cast<int>(argv.size());
    QCoreApplication app(argc, argv.data());
    Captured out(STDOUT_FILENO), err(STDERR_FILENO);
    Outcome o;
    o.status = run(resources);
    o.out = out.text();
    o.err = err.text();
    return o;
}

FakeResources committed_texts()
{
    FakeResources r;
    for (const char* name : {"DECL", "TM12", "PAESI", "ORE", "ORIZZONTI"}) r.texts[name] = read_committed(name);
    return r;
}

TEST(Console, DamagedTextsExitWithStatus4)
{
    struct Case {
        const char* text;
        std::string (*damage)(std::string);
        std::vector<std::string> args;
        const char* why;  // the start of the line on standard error
    };
    // The first damage removes the 10 characters ", 45.35753" but leaves the "|", so record 1
    // drops from 3 fields to 2. The second overwrites the first four characters, the third cuts
    // off the last one.
    const Case cases[] = {
        {"PAESI",
         [](std::string t) { return t.replace(t.find(", 45.35753|"), 10, ""); },
         {"roma", "2025"},
         "solmira-tabella: dati interni danneggiati: Il record 1 del catalogo (\"ABANO TERME (PD), 11.78725\") ha 2 "
         "campi invece di 3\n"},
        {"ORE",
         [](std::string t) { return t.replace(0, 4, "29x6"); },
         {"--orologio", "roma", "2025"},
         "solmira-tabella: dati interni danneggiati: Tabella degli orari italiani danneggiata: "},
        {"ORIZZONTI",
         [](std::string t) { return t.substr(0, t.size() - 1); },
         {"--orizzonte", "borgomezzavalle", "2026"},
         "solmira-tabella: dati interni danneggiati: I dati degli orizzonti finiscono a metà di un record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh copy for each case, so that one damage cannot leak into the next.
        FakeResources resources = committed_texts();
        resources.texts[c.text] = c.damage(resources.texts[c.text]);
        const Outcome o = run_tool(c.args, resources);
        EXPECT_EQ(o.status, 4);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(o.err.rfind(c.why, 0), 0u) << o.err;
        EXPECT_EQ(o.out, "");
    }
    // The same invocations on the committed texts make their tables.
    for (const Case& c : cases) {
        FakeResources resources = committed_texts();
        const Outcome o = run_tool(c.args, resources);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_FALSE(o.out.empty());
    }
}

}  // namespace
