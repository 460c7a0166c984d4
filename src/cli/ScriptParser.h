#pragma once
// The words of an operator script line, and the quoting of texts in a script's output.
#include <QString>
#include <vector>

struct ScriptWord {
    QString text;
    bool quoted = false;  // written in double quotes ("3" is a text, 3 a number)
};

struct ScriptLine {
    std::vector<ScriptWord> words;  // none for a blank line or a comment
    QString error;                  // why the line cannot be split into words
};

namespace script {

// Words are separated by blanks (spaces, tabs). A word in double quotes may hold blanks;
// "" inside quotes is one quote. A line whose first word begins with # is a comment.
ScriptLine parseLine(const QString& line);

// A text in double quotes as the output writes it: "" for a quote, \r, \n, \t, \\.
QString quote(const QString& text);

}
