#include "app/RowSizeCache.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

// A row that carries more than its text is measured every time.
bool plainRow(const QModelIndex& index) {
    for (int role : {Qt::SizeHintRole, Qt::FontRole, Qt::DecorationRole, Qt::CheckStateRole, Qt::TextAlignmentRole})
        if (index.data(role).isValid()) return false;
    return true;
}

}  // namespace

QSize RowSizeCache::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!index.isValid() || !plainRow(index)) return QStyledItemDelegate::sizeHint(option, index);
    const QWidget* widget = option.widget;
    Measure now;
    now.font = option.font;
    now.fontHeight = option.fontMetrics.height();
    now.charWidth = option.fontMetrics.averageCharWidth();
    now.features = option.features;
    now.decorationSize = option.decorationSize;
    now.decorationPosition = option.decorationPosition;
    now.displayAlignment = option.displayAlignment;
    now.textElideMode = option.textElideMode;
    now.direction = option.direction;
    now.width = option.features.testFlag(QStyleOptionViewItem::WrapText) ? option.rect.width() : 0;
    now.style = widget ? widget->style() : QApplication::style();
    if (!(now == measure_)) {
        sizes_.clear();
        measure_ = now;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (const auto it = sizes_.constFind(text); it != sizes_.cend()) return *it;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Texts that left the lists leave the cache now and then.
    if (sizes_.size() > 20000) sizes_.clear();
    sizes_.insert(text, size);
    return size;
}
