#include "app/DrivePicker.h"
#include "app/Mnemonics.h"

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

// A row; with several, a volume that may be a card has a check box.
QTreeWidgetItem* makeRow(const VolumeChoice& v, bool several) {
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
    } else if (several) {
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
    return row;
}

bool choosable(const QTreeWidgetItem* row) {
    return row && (row->flags() & Qt::ItemIsEnabled) && (row->flags() & Qt::ItemIsSelectable);
}

// The picker of one volume, or with several of as many volumes as are checked (a selected
// row alone when none is).
std::optional<QStringList> runPicker(QWidget* owner, const QString& prompt, const std::vector<VolumeChoice>& volumes,
                                     bool several) {
    QDialog dlg(owner);
    dlg.setObjectName(QStringLiteral("CFpick"));
    dlg.setWindowTitle(QStringLiteral("Select Drive"));
    auto* v = new QVBoxLayout(&dlg);
    v->addWidget(new QLabel(prompt, &dlg));
    if (several) v->addWidget(new QLabel(QStringLiteral("Check each card to write: several cards are written at once."), &dlg));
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
        if (!c.refusal.isEmpty()) list->addTopLevelItem(makeRow(c, several));
        else if (c.removable) list->insertTopLevelItem(removable++, makeRow(c, several));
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
    const auto checked = [list] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            if (choosable(row) && row->checkState(0) == Qt::Checked) out << row->data(0, Qt::UserRole).toString();
        }
        return out;
    };
    const auto canTake = [=] { return chosen() != nullptr || !checked().isEmpty(); };
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, &dlg, [=] { ok->setEnabled(canTake()); });
    QObject::connect(list, &QTreeWidget::itemChanged, &dlg, [=] { ok->setEnabled(canTake()); });
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dlg, [&dlg, several](QTreeWidgetItem* row) {
        if (!choosable(row)) return;
        if (several) row->setCheckState(0, Qt::Checked);  // taken with the others checked
        dlg.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] { if (canTake()) dlg.accept(); });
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
            if (c.refusal.isEmpty() && !c.removable) list->insertTopLevelItem(at++, makeRow(c, several));
        other->setEnabled(false);
        none->setVisible(false);
    });
    mnemonic::assign(&dlg);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    if (const QStringList many = checked(); several && !many.isEmpty()) return many;
    const QTreeWidgetItem* row = chosen();
    if (!row) return std::nullopt;
    return QStringList{row->data(0, Qt::UserRole).toString()};
}

}  // namespace

std::optional<QString> pickCardDrive(QWidget* owner, const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    const std::optional<QStringList> picked = runPicker(owner, prompt, volumes, false);
    if (!picked || picked->isEmpty()) return std::nullopt;
    return picked->first();
}

std::optional<QStringList> pickCardDrives(QWidget* owner, const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    return runPicker(owner, prompt, volumes, true);
}
