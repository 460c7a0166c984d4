#pragma once
// Runs an operator script line by line against the core: every window action through the
// named controls, dialogs answered from the script.
#include "cli/ScriptParser.h"
#include "form/ControlRegistry.h"

#include <QStringList>
#include <functional>

class Core;
class ScriptDialogs;
class ListBox;
class TextBox;
class ComboBox;

class ScriptRunner {
public:
    // Exit statuses of a run.
    static constexpr int Done = 0;
    static constexpr int Failed = 1;         // the program failed inside a handler
    static constexpr int BadLine = 2;        // unknown command, control or row; wrong words
    static constexpr int NoAnswer = 3;       // a question with no queued answer
    static constexpr int Unreachable = 4;    // the operator could not reach the control

    using Print = std::function<void(const QString&)>;
    ScriptRunner(Core& core, ScriptDialogs& dialogs, Print out, Print err);

    // Runs every line; returns the exit status. Refusals go to err with the line number.
    int run(const QStringList& lines);
    // Runs one line (numbered from 1); Done to go on.
    int runLine(int number, const QString& line);

private:
    struct Refusal { int status; QString why; };
    void execute(const std::vector<ScriptWord>& w);
    ControlEntry control(const ScriptWord& name) const;
    void needReach(const ControlEntry& e) const;
    static void needTyping(const TextBox& box);  // a read-only box takes no typed keys
    static void typeInto(ComboBox& combo, const QString& text);
    static void wordCount(const std::vector<ScriptWord>& w, size_t n, const char* usage);
    int row(const ListBox& list, const ScriptWord& w, const QString& name) const;

    void type(const std::vector<ScriptWord>& w);
    void key(const std::vector<ScriptWord>& w);
    void set(const std::vector<ScriptWord>& w);
    void click(const std::vector<ScriptWord>& w);
    void select(const std::vector<ScriptWord>& w, bool on);
    void tab(const std::vector<ScriptWord>& w);
    void leave(const std::vector<ScriptWord>& w);
    void answer(const std::vector<ScriptWord>& w);
    void print(const std::vector<ScriptWord>& w);
    // The desktop's files and keys (ScriptRunnerDesktop.cpp).
    void drop(const std::vector<ScriptWord>& w);
    void open(const std::vector<ScriptWord>& w);
    void deleteKey(const std::vector<ScriptWord>& w);

    Core& core_;
    ScriptDialogs& d_;
    ControlRegistry registry_;
    Print out_, err_;
};
