#include "app/DrivePicker.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QTreeWidgetItem* makeRow(const VolumeChoice& v) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, v.label.isEmpty() ? QStringLiteral("(no label)") : v.label);
    row->setText(1, volumeSizeText(v.totalBytes));
    row->setText(2, v.mountPoint);
    row->setText(3, v.fsType);
    row->setData(0, Qt::UserRole, v.mountPoint);
    if (!v.refusal.isEmpty()) {
        // Shown so that the operator finds the volume and learns why it is no card; it
        // cannot be selected, so neither OK nor a double click takes it.
        row->setText(4, v.refusal);
        for (int c = 0; c < 5; ++c) row->setToolTip(c, v.refusal);
        row->setFlags(Qt::NoItemFlags);
    }
    return row;
}

bool choosable(const QTreeWidgetItem* row) {
    return row && (row->flags() & Qt::ItemIsEnabled) && (row->flags() & Qt::ItemIsSelectable);
}

}  // namespace

std::optional<QString> pickCardDrive(QWidget* owner, const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    QDialog dlg(owner);
    dlg.setObjectName(QStringLiteral("CFpick"));
    dlg.setWindowTitle(QStringLiteral("Select Drive"));
    auto* v = new QVBoxLayout(&dlg);
    v->addWidget(new QLabel(prompt, &dlg));
    auto* list = new QTreeWidget(&dlg);
    list->setObjectName(QStringLiteral("lstVolumes"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Label"), QStringLiteral("Size"), QStringLiteral("Mounted at"),
                           QStringLiteral("File system"), QStringLiteral("Why not")});
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    v->addWidget(list, 1);
    auto* none = new QLabel(QStringLiteral("No removable card is mounted.  Insert the card; it appears once the desktop has mounted it."), &dlg);
    none->setWordWrap(true);
    v->addWidget(none);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QPushButton* other = buttons->addButton(QStringLiteral("Other mounted volume..."), QDialogButtonBox::ActionRole);
    v->addWidget(buttons);

    // The rows come in the picker's order: removable, other, refused.
    int removable = 0;
    bool hasOthers = false;
    for (const VolumeChoice& c : volumes) {
        if (!c.refusal.isEmpty()) list->addTopLevelItem(makeRow(c));
        else if (c.removable) list->insertTopLevelItem(removable++, makeRow(c));
        else hasOthers = true;
    }
    // Wide enough for every column, the reasons included, within the screen.
    int wanted = 60;
    for (int c = 0; c < list->columnCount(); ++c) {
        int column = list->header()->sectionSizeHint(c);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            column = std::max(column, list->fontMetrics().horizontalAdvance(list->topLevelItem(i)->text(c)) + 16);
        wanted += column;
    }
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    dlg.resize(std::clamp(wanted, 640, std::max(640, widest)), 380);
    none->setVisible(removable == 0);
    other->setEnabled(hasOthers);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    const auto chosen = [list]() -> QTreeWidgetItem* {
        const QList<QTreeWidgetItem*> sel = list->selectedItems();
        return !sel.isEmpty() && choosable(sel.first()) ? sel.first() : nullptr;
    };
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, &dlg, [=] { ok->setEnabled(chosen() != nullptr); });
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dlg, [&dlg](QTreeWidgetItem* row) {
        if (choosable(row)) dlg.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] { if (chosen()) dlg.accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(other, &QPushButton::clicked, &dlg, [&] {
        const auto answer = QMessageBox::question(
            &dlg, QStringLiteral("Other mounted volume"),
            QStringLiteral("The other volumes are not removable media: disks inside or attached to this computer.  "
                           "Creating a card erases everything on the volume you choose.  List them anyway?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return;
        int at = removable;
        for (const VolumeChoice& c : volumes)
            if (c.refusal.isEmpty() && !c.removable) list->insertTopLevelItem(at++, makeRow(c));
        other->setEnabled(false);
        none->setVisible(false);
    });
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    const QTreeWidgetItem* row = chosen();
    if (!row) return std::nullopt;
    return row->data(0, Qt::UserRole).toString();
}
