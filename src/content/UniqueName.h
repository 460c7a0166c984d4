#pragma once
// Naming helpers shared by the speech and music pages.
#include "platform/Controls.h"
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Makes candidate distinct from every row of the list: a clash puts "01 " in front the
// first time, later clashes replace the first two characters by the next number
// ("02 English"); the scan starts again from the first row after every change.
// onChange, when given, receives each new candidate (the pages write it back into
// their entry box).
QString makeUniqueName(const QString& candidate, const QStringList& rows,
                       const std::function<void(const QString&)>& onChange = {});
// The same against the rows of a list box, looked up through its index.
QString makeUniqueName(const QString& candidate, const ListBox& list,
                       const std::function<void(const QString&)>& onChange = {});

// Bytes as decimal megabytes with one decimal ("###0.0"): 3,460,000 gives "3.5".
QString megabytesText(int64_t bytes, const QLocale& locale = QLocale());
// The size text of the pages: megabytesText followed by " MB".
QString sizeText(int64_t bytes, const QLocale& locale = QLocale());
