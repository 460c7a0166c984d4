#pragma once
// The program's name, as the main window's caption and the source of its error messages
// give it.
#include <QString>

inline const QString& programName() {
    static const QString name = QStringLiteral("ZEV300 Loadwise");
    return name;
}
