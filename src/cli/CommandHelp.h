#pragma once
// The help texts of loadwise-cli: the list of commands and each command's own usage,
// arguments and options.
#include <QString>
#include <QStringList>

struct CommandHelp {
    const char* name;
    const char* usage;    // the arguments after "loadwise-cli NAME"
    const char* summary;  // one line for the list of commands
    const char* details;  // arguments and options, one per line, indented
};

namespace commandhelp {

// Every command, in the order the list shows them.
const CommandHelp* all(int& count);
// The command of that name, or nullptr.
const CommandHelp* find(const QString& name);

// "Usage: loadwise-cli NAME USAGE", then the summary and the details.
QString commandText(const CommandHelp& c);
// The usage line of the program and the list of commands.
QString overviewText();

// True when the arguments of a command ask for its help: "--help" or "-h" before any "--".
bool asksForHelp(const QStringList& args);
// The arguments with the first "--" taken out: what follows it is never an option.
// Commands without options of their own use it so that a file named "-h" stays reachable.
QStringList withoutSeparator(const QStringList& args);

}  // namespace commandhelp
