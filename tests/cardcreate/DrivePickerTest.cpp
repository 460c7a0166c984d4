// The window's drive picker: removable volumes only, nothing chosen for the operator, the
// other volumes after a confirmation, refused volumes never.
#include "app/DrivePicker.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

VolumeChoice volume(const char* mountPoint, bool removable, const char* refusal = "") {
    VolumeChoice v;
    v.mountPoint = QString::fromUtf8(mountPoint);
    v.label = QStringLiteral("L");
    v.fsType = QStringLiteral("vfat");
    v.totalBytes = 4000000000;
    v.removable = removable;
    v.refusal = QString::fromUtf8(refusal);
    return v;
}

const std::vector<VolumeChoice> kVolumes = {
    volume("/", false, "/ is the system's own volume, not a card."),
    volume("/media/anna/CARD ONE", true),
    volume("/mnt/backup", false),
    volume("/run/media/anna/SD", true),
    volume("/home", false, "holds the home folder"),
};

QStringList rows(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(2);
    return out;
}

// Runs steps on the picker once it is open; each step gets the picker's dialog.
std::optional<QString> pickWith(std::function<void(QDialog*)> steps) {
    QTimer::singleShot(0, [steps] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        steps(dlg);
    });
    return pickCardDrive(nullptr, QStringLiteral("Select the CompactFlash Card Drive:"), kVolumes);
}

}  // namespace

TEST(DrivePicker, ListsRemovableVolumesAndPicksNothingByItself) {
    QStringList shown;
    bool okEnabled = true;
    const auto picked = pickWith([&](QDialog* dlg) {
        auto* list = dlg->findChild<QTreeWidget*>(QStringLiteral("lstVolumes"));
        shown = rows(list);
        okEnabled = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        list->setCurrentItem(list->topLevelItem(1));
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(shown, (QStringList{QStringLiteral("/media/anna/CARD ONE"), QStringLiteral("/run/media/anna/SD")}));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(picked, QStringLiteral("/run/media/anna/SD"));

    EXPECT_EQ(pickWith([](QDialog* dlg) { dlg->reject(); }), std::nullopt);
}

TEST(DrivePicker, OtherVolumesOnlyAfterAYes) {
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QStringList shown;
        pickWith([&](QDialog* dlg) {
            QTimer::singleShot(0, [answer] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_TRUE(box);
                box->button(answer)->click();
            });
            for (QPushButton* b : dlg->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("Other mounted volume...")) b->click();
            shown = rows(dlg->findChild<QTreeWidget*>(QStringLiteral("lstVolumes")));
            dlg->reject();
        });
        QStringList expected{QStringLiteral("/media/anna/CARD ONE"), QStringLiteral("/run/media/anna/SD")};
        if (answer == QMessageBox::Yes) expected << QStringLiteral("/mnt/backup");  // never / or /home
        EXPECT_EQ(shown, expected) << (answer == QMessageBox::Yes ? "yes" : "no");
    }
}

TEST(DrivePicker, SizesAsTheOperatorReadsThem) {
    EXPECT_EQ(volumeSizeText(7948206080), QStringLiteral("7.9 GB"));
    EXPECT_EQ(volumeSizeText(512000000), QStringLiteral("512.0 MB"));
}
