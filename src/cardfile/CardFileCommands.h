#pragma once
#include <QString>
class Core;

// New, Open, Save, Save As, Exit.
class CardFileCommands {
public:
    explicit CardFileCommands(Core& core);

    struct Result {
        bool ok = true;        // false: the file could not be opened or written
        bool damaged = false;  // read only in part
        QString error;         // what went wrong, for a person
    };
    // Open without the dialog and without questions: clear, read, post-load check, refresh.
    Result openPath(const QString& path);
    // Write the project to path (what Save As does after its dialog).
    Result savePath(const QString& path);

    // The operator closes the main window: true when it may close.
    bool Form_QueryUnload();

private:
    Core& c;
};
