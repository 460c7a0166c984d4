// The window's drive picker: removable volumes at once, nothing chosen for the operator, the
// other volumes after a confirmation, refused volumes greyed with their reason and never chosen.
#include "app/DrivePicker.h"
#include "app/Mnemonics.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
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
        QSet<QChar> letters;
        for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
            const QChar c = mnemonic::letterOf(b->text());
            EXPECT_FALSE(c.isNull()) << b->text().toStdString();
            EXPECT_FALSE(letters.contains(c)) << b->text().toStdString();
            letters.insert(c);
        }
        list->setCurrentItem(list->topLevelItem(1));
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(shown, (QStringList{QStringLiteral("/media/anna/CARD ONE"), QStringLiteral("/run/media/anna/SD"),
                                  QStringLiteral("/"), QStringLiteral("/home")}));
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
                if (mnemonic::plain(b->text()) == QLatin1String("Other mounted volume...")) b->click();
            shown = rows(dlg->findChild<QTreeWidget*>(QStringLiteral("lstVolumes")));
            dlg->reject();
        });
        QStringList expected{QStringLiteral("/media/anna/CARD ONE"), QStringLiteral("/run/media/anna/SD")};
        if (answer == QMessageBox::Yes) expected << QStringLiteral("/mnt/backup");  // before the greyed ones
        expected << QStringLiteral("/") << QStringLiteral("/home");
        EXPECT_EQ(shown, expected) << (answer == QMessageBox::Yes ? "yes" : "no");
    }
}

TEST(DrivePicker, SizesAsTheOperatorReadsThem) {
    EXPECT_EQ(volumeSizeText(7948206080), QStringLiteral("7.9 GB"));
    EXPECT_EQ(volumeSizeText(512000000), QStringLiteral("512.0 MB"));
}

// A greyed row shows why and takes neither a click, nor a double click, nor the keyboard,
// nor OK; a choosable row still works after trying.
TEST(DrivePicker, AGreyedRowCannotBeChosen) {
    QString reason, tip;
    bool enabled = true, okAfterClicks = true, openAfterDoubleClick = false;
    const auto picked = pickWith([&](QDialog* dlg) {
        auto* list = dlg->findChild<QTreeWidget*>(QStringLiteral("lstVolumes"));
        QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTreeWidgetItem* home = list->topLevelItem(3);
        ASSERT_EQ(home->text(2), QStringLiteral("/home"));
        reason = home->text(4);
        tip = home->toolTip(2);
        enabled = !home->isDisabled();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
        const QPoint at = list->visualItemRect(home).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        list->setCurrentItem(home);
        okAfterClicks = ok->isEnabled() || list->selectedItems().contains(home);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        openAfterDoubleClick = dlg->isVisible();
        ok->click();  // disabled: nothing
        openAfterDoubleClick = openAfterDoubleClick && dlg->isVisible();
        dlg->reject();
    });
    EXPECT_EQ(reason, QStringLiteral("holds the home folder"));
    EXPECT_EQ(tip, reason);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(okAfterClicks);
    EXPECT_TRUE(openAfterDoubleClick);
    EXPECT_EQ(picked, std::nullopt);

    // The keyboard walks past the greyed rows; a double click on a choosable one takes it.
    EXPECT_EQ(pickWith([](QDialog* dlg) {
                  auto* list = dlg->findChild<QTreeWidget*>(QStringLiteral("lstVolumes"));
                  EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
                  list->setFocus();
                  list->setCurrentItem(list->topLevelItem(1));
                  QTest::keyClick(list, Qt::Key_Down);
                  QTest::keyClick(list, Qt::Key_Down);
                  const QPoint at = list->visualItemRect(list->currentItem()).center();
                  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                  if (dlg->isVisible()) dlg->reject();
              }),
              QStringLiteral("/run/media/anna/SD"));
}

// With several cards: a check box on each volume that may be a card (none on a greyed one);
// the checked ones in the picker's order, or the selected row alone when none is checked.
TEST(DrivePicker, SeveralVolumesAreChecked) {
    const auto pickSeveral = [](std::function<void(QDialog*)> steps) {
        QTimer::singleShot(0, [steps] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            steps(dlg);
        });
        return pickCardDrives(nullptr, QStringLiteral("Select the CompactFlash Card Drive:"), kVolumes);
    };
    bool okBefore = true, greyedCheckable = true;
    auto picked = pickSeveral([&](QDialog* dlg) {
        auto* list = dlg->findChild<QTreeWidget*>(QStringLiteral("lstVolumes"));
        QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        okBefore = ok->isEnabled();
        greyedCheckable = (list->topLevelItem(2)->flags() & Qt::ItemIsUserCheckable) != 0;
        list->topLevelItem(1)->setCheckState(0, Qt::Checked);
        list->topLevelItem(0)->setCheckState(0, Qt::Checked);
        ok->click();
    });
    EXPECT_FALSE(okBefore);
    EXPECT_FALSE(greyedCheckable);
    EXPECT_EQ(picked, (QStringList{QStringLiteral("/media/anna/CARD ONE"), QStringLiteral("/run/media/anna/SD")}));

    picked = pickSeveral([](QDialog* dlg) {
        auto* list = dlg->findChild<QTreeWidget*>(QStringLiteral("lstVolumes"));
        list->setCurrentItem(list->topLevelItem(1));
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(picked, QStringList{QStringLiteral("/run/media/anna/SD")});
    EXPECT_EQ(pickSeveral([](QDialog* dlg) { dlg->reject(); }), std::nullopt);
}
