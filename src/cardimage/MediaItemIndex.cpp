#include "cardimage/MediaItemIndex.h"

MediaItemIndex::MediaItemIndex(const std::vector<CardRecord>& items, bool (*isKind)(const CardRecord&)) : items_(items) {
    first_.reserve(qsizetype(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const CardRecord& it = items[i];
        if (!isKind(it)) continue;
        // A later item of the same pair is never found: the first one keeps its place.
        std::pair<QString, QString> key{it.group.toText(), it.name.toText()};
        if (!first_.contains(key)) first_.insert(std::move(key), i);
    }
}

const CardRecord* MediaItemIndex::first(const QString& group, const QString& name) const {
    const auto at = first_.constFind(std::pair<QString, QString>{group, name});
    return at == first_.constEnd() ? nullptr : &items_[*at];
}
