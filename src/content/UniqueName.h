#pragma once
// Naming helpers shared by the speech and music pages.
#include "controls/Controls.h"
#include <QHash>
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

// makeUniqueName for the adds to one list box that follow each other (Open, an import, a
// drop of many files), with the same results: a name added for the hundredth time costs
// one lookup of the list's index, not a walk through the ninety-nine names before it.
// The numbering of a candidate only ever moves forward through one sequence (candidate,
// "01 candidate", "02 candidate", ...), and every name of it before the one returned was
// taken; it stays taken while rows are only added. So the namer keeps, per candidate, how
// far it got, and forgets it all when a row of the list is removed or changes its text,
// or when it is handed another list.
// onChange receives the final name only, when it differs from the candidate (the pages
// write it back into their entry box, whose last text is all anyone sees).
class UniqueNamer {
public:
    QString unique(const QString& candidate, ListBox& list, const std::function<void(const QString&)>& onChange = {});
    // Forgets every candidate, as after a removal.
    void forget();

private:
    void watch(ListBox& list);
    struct Reached {
        int n = 0;      // the number of the name below; every name before it is taken
        QString name;
    };
    QHash<QString, Reached> reached_;
    const ListBox* list_ = nullptr;
    Control::Subscription watch_;
};

// Bytes as decimal megabytes with one decimal ("###0.0"): 3,460,000 gives "3.5".
QString megabytesText(int64_t bytes, const QLocale& locale = QLocale());
// The size text of the pages: megabytesText followed by " MB".
QString sizeText(int64_t bytes, const QLocale& locale = QLocale());
