#pragma once
// The item delegate of the program's list widgets. A list view lays out every row again
// whenever one row is added, removed or changed, measuring each row's text; the size of
// a text is measured once and remembered, as long as the view measures with the same font,
// style and options. Painting is the standard delegate's.
#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

class QStyle;

class RowSizeCache : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // What, beside its text, a plain row's size depends on.
    struct Measure {
        QFont font;
        int fontHeight = 0, charWidth = 0;  // the font as measured on the view's screen
        QStyleOptionViewItem::ViewItemFeatures features;
        QSize decorationSize;
        QStyleOptionViewItem::Position decorationPosition = QStyleOptionViewItem::Left;
        Qt::Alignment displayAlignment;
        Qt::TextElideMode textElideMode = Qt::ElideNone;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int width = 0;  // counts only where text wraps
        const QStyle* style = nullptr;
        bool operator==(const Measure&) const = default;
    };
    mutable Measure measure_;
    mutable QHash<QString, QSize> sizes_;
};
