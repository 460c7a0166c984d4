#include "app/DrivePicker.h"

#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

void addRow(QTreeWidget* list, const VolumeChoice& v) {
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, v.label.isEmpty() ? QStringLiteral("(no label)") : v.label);
    row->setText(1, volumeSizeText(v.totalBytes));
    row->setText(2, v.mountPoint);
    row->setText(3, v.fsType);
    row->setData(0, Qt::UserRole, v.mountPoint);
}

}  // namespace

QString volumeSizeText(int64_t bytes) {
    if (bytes >= 1000000000) return QStringLiteral("%1 GB").arg(double(bytes) / 1e9, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / 1e6, 0, 'f', 1);
}

std::optional<QString> pickCardDrive(QWidget* owner, const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    QDialog dlg(owner);
    dlg.setObjectName(QStringLiteral("CFpick"));
    dlg.setWindowTitle(QStringLiteral("Select Drive"));
    dlg.resize(640, 360);
    auto* v = new QVBoxLayout(&dlg);
    v->addWidget(new QLabel(prompt, &dlg));
    auto* list = new QTreeWidget(&dlg);
    list->setObjectName(QStringLiteral("lstVolumes"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Label"), QStringLiteral("Size"), QStringLiteral("Mounted at"),
                           QStringLiteral("File system")});
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    v->addWidget(list, 1);
    auto* none = new QLabel(QStringLiteral("No removable card is mounted.  Insert the card; it appears once the desktop has mounted it."), &dlg);
    none->setWordWrap(true);
    v->addWidget(none);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QPushButton* other = buttons->addButton(QStringLiteral("Other mounted volume..."), QDialogButtonBox::ActionRole);
    v->addWidget(buttons);

    bool hasOthers = false;
    for (const VolumeChoice& c : volumes) {
        if (!c.refusal.isEmpty()) continue;
        if (c.removable) addRow(list, c);
        else hasOthers = true;
    }
    none->setVisible(list->topLevelItemCount() == 0);
    other->setEnabled(hasOthers);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, &dlg, [=] { ok->setEnabled(!list->selectedItems().isEmpty()); });
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dlg, [&dlg] { dlg.accept(); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(other, &QPushButton::clicked, &dlg, [&] {
        const auto answer = QMessageBox::question(
            &dlg, QStringLiteral("Other mounted volume"),
            QStringLiteral("The other volumes are not removable media: disks inside or attached to this computer.  "
                           "Creating a card erases everything on the volume you choose.  List them anyway?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return;
        for (const VolumeChoice& c : volumes)
            if (c.refusal.isEmpty() && !c.removable) addRow(list, c);
        other->setEnabled(false);
        none->setVisible(false);
    });
    if (dlg.exec() != QDialog::Accepted || list->selectedItems().isEmpty()) return std::nullopt;
    return list->selectedItems().first()->data(0, Qt::UserRole).toString();
}

std::optional<QString> pickCardDrive(QWidget* owner, const QString& prompt) {
    PosixFileSystem fs;
    const QStringList keepOff{QStringLiteral("/"), QDir::homePath(), QCoreApplication::applicationDirPath(), QDir::currentPath()};
    std::vector<VolumeChoice> volumes;
    for (VolumeChoice& v : fs.listVolumes(keepOff))
        // A card is a folder with room on it: file mounts and empty file systems are not.
        if (QFileInfo(v.mountPoint).isDir() && (v.totalBytes >= 1000000 || !v.refusal.isEmpty())) volumes.push_back(std::move(v));
    return pickCardDrive(owner, prompt, volumes);
}
