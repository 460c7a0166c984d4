// The trigger and setup pages in the real window: what the operator reaches does what the
// controls do.
#include "TriggerFixture.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TriggerWindow : ::testing::Test, TriggerFixture {
    std::unique_ptr<MainWindow> w;
    void SetUp() override {
        standardProject();
        w = std::make_unique<MainWindow>(*t);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->tabs()->setCurrentIndex(2);
    }
    template <class W> W* find(const char* name) {
        W* x = w->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(x) << name;
        return x;
    }
};

TEST_F(TriggerWindow, CaptionsSwitchTheModeAndTheListsFollow) {
    auto* left = find<QListWidget>("lstTrigLeft");
    auto* right = find<QListWidget>("lstTrigRight");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->count(), 2);
    EXPECT_FALSE(right->isVisible());
    QTest::mouseClick(find<QLabel>("Label3"), Qt::LeftButton);
    EXPECT_TRUE(tc.buttTrigMusic.selected());
    ASSERT_EQ(left->count(), 3);
    EXPECT_EQ(left->item(0)->text(), records::kContinuousMix);
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(find<QLabel>("lblTrigSpTitles")->text(), "Music &List Names");

    QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, left->visualItemRect(left->item(1)).center());
    ASSERT_EQ(right->count(), 3);
    QTest::mouseClick(right->viewport(), Qt::LeftButton, {}, right->visualItemRect(right->item(2)).center());
    EXPECT_EQ(p.lstTrigRight.selectedText(), "R2");
    auto* row = find<QCheckBox>("buttTrig(3)");
    ASSERT_TRUE(row && row->isEnabled());
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(trigger(3).group, "Rock");
    EXPECT_EQ(trigger(3).name, "R2");

    QTest::mouseClick(find<QLabel>("Label1"), Qt::LeftButton);
    EXPECT_TRUE(tc.buttTrigSpeech.selected());
    EXPECT_FALSE(right->isVisible());
    EXPECT_FALSE(row->isEnabled());
    auto* view = find<QPushButton>("buttViewTrig(3)");
    ASSERT_TRUE(view && view->isEnabled());
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_TRUE(tc.buttTrigMusic.selected());
    EXPECT_EQ(right->currentItem()->text(), "R2");
}

TEST_F(TriggerWindow, HemispheresAreChosenNeverTypedAndMinutesWarnOnLeaving) {
    auto* ns = find<QComboBox>("cmbLatNS");
    auto* dist = find<QComboBox>("cmbGPSDist");
    ASSERT_TRUE(ns && dist);
    EXPECT_FALSE(ns->isEditable());
    EXPECT_FALSE(find<QComboBox>("cmbLonEW")->isEditable());
    EXPECT_TRUE(dist->isEditable());
    // A letter picks the row it names.
    ns->setFocus();
    QTest::keyClicks(ns, "S");
    EXPECT_EQ(tc.cmbLatNS.listIndex(), 1);
    QTest::keyClick(ns, Qt::Key_N, {}, QApplication::keyboardInputInterval() + 50);  // a new search
    EXPECT_EQ(tc.cmbLatNS.listIndex(), 0);
    EXPECT_EQ(tc.cmbLatNS.text(), "N");

    auto* degrees = find<QLineEdit>("txtGPSLatDeg");
    degrees->setFocus();
    QTest::keyClicks(degrees, "5.");  // the point is refused in degrees
    auto* minutes = find<QLineEdit>("txtGPSLatMin");
    minutes->setFocus();
    QTest::keyClicks(minutes, "6a1");
    EXPECT_EQ(tc.txtGPSLatMin.text(), "61");
    EXPECT_EQ(t.dialogs.beeps, 2);
    find<QLineEdit>("txtGPSLonDeg")->setFocus();
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.lastText(), "Minutes of latitude are usually a number less than 60.  Verify your input.");
    QTest::keyClicks(find<QLineEdit>("txtGPSLonDeg"), "9");
    find<QLineEdit>("txtGPSLonMin")->setFocus();
    QTest::keyClicks(find<QLineEdit>("txtGPSLonMin"), "7.25");

    dist->lineEdit()->setFocus();
    QTest::keyClicks(dist->lineEdit(), "1.5");
    EXPECT_EQ(tc.cmbGPSDist.text(), "1.5");
    QTest::mouseClick(find<QPushButton>("buttGPSapply"), Qt::LeftButton);
    ASSERT_EQ(p.gpsTriggers.size(), 2u);
    EXPECT_EQ(p.gpsTriggers[1].value, "00561.00000907.250");
    EXPECT_EQ(p.gpsTriggers[1].tag, "003 ");
    EXPECT_EQ(degrees->text(), "005");
    EXPECT_EQ(minutes->text(), "61.000");
}

// The GPX buttons stand outside the GPS frame: they work while the frame is off (a music
// list without a track chosen) and import into the project the page shows.
TEST_F(TriggerWindow, TheGpxButtonsImportAndExportWhileTheFrameIsOff) {
    t.f().trig.Label3.click();
    left("Rock");
    auto* import = find<QPushButton>("buttGPSimport");
    auto* exportButton = find<QPushButton>("buttGPSexport");
    ASSERT_TRUE(import && exportButton);
    EXPECT_FALSE(find<QLineEdit>("txtGPSLatDeg")->isEnabled());
    EXPECT_EQ(import->text(), "Import &GPX...");
    EXPECT_EQ(exportButton->text(), "E&xport GPX...");
    const QString gpx = t.path("tour.gpx");
    QFile f(gpx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"1\" lon=\"2\"><name>Rock/R1</name></wpt></gpx>");
    f.close();
    t.dialogs.files.push_back(gpx);
    QTest::mouseClick(import, Qt::LeftButton);
    ASSERT_EQ(p.gpsTriggers.size(), 2u);
    EXPECT_EQ(p.gpsTriggers[1].name, "R1");
    EXPECT_EQ(p.gpsTriggers[1].value, "00100.00000200.000");
    const QString out = t.path("out.gpx");
    t.dialogs.files.push_back(out);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.lastText(), QStringLiteral("GPS triggers exported to %1: 1.").arg(out));
    right("R1");
    EXPECT_EQ(find<QLineEdit>("txtGPSLatDeg")->text(), "001");
}

TEST_F(TriggerWindow, JogModeHidesFourRowsOnScreen) {
    QTest::mouseClick(find<QCheckBox>("chkJogMode"), Qt::LeftButton);
    for (int i = 0; i < 7; ++i) {
        const bool shown = !(i == 0 || i == 1 || i == 5 || i == 6);
        const QByteArray n = QByteArray::number(i);
        EXPECT_EQ(find<QCheckBox>(("buttTrig(" + n + ")").constData())->isVisible(), shown) << i;
        EXPECT_EQ(find<QLabel>(("lblTrig(" + n + ")").constData())->isVisible(), shown) << i;
        EXPECT_EQ(find<QPushButton>(("buttViewTrig(" + n + ")").constData())->isVisible(), shown) << i;
    }
}

TEST_F(TriggerWindow, TheExternalChimeCaptionEnablesWithoutSelecting) {
    w->tabs()->setCurrentIndex(3);
    t.f().setup.buttDisableChime.click();
    auto* always = find<QWidget>("buttChimeAlways");
    ASSERT_TRUE(always);
    EXPECT_FALSE(always->isEnabled());
    QTest::mouseClick(find<QLabel>("Label20"), Qt::LeftButton);
    EXPECT_TRUE(always->isEnabled());
    EXPECT_TRUE(t.f().setup.buttDisableChime.selected());
    EXPECT_FALSE(find<QWidget>("txtChimeFileName")->isEnabled());
}

}  // namespace
