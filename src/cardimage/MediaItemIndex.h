#pragma once
// The media items of one kind by their group and name, as the image tables look them up:
// for each pair of group and name the first item of mediaItems that holds it, walked from
// index 0. Built in one pass, so a table of n entries over n items costs n lookups, not
// n times n comparisons.
#include "model/CardRecord.h"
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

class MediaItemIndex {
public:
    // The items for which isKind holds; the vector must outlive the index, unchanged.
    MediaItemIndex(const std::vector<CardRecord>& items, bool (*isKind)(const CardRecord&));

    // The first such item whose group and name equal these texts exactly (same characters,
    // same case, no trimming; an empty value equals ""); nullptr when there is none.
    const CardRecord* first(const QString& group, const QString& name) const;

private:
    const std::vector<CardRecord>& items_;
    QHash<std::pair<QString, QString>, size_t> first_;
};
