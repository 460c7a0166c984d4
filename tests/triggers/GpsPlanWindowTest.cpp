// The plan of the GPS triggers on the trigger page: its rows follow the triggers headless,
// and a click on a circle in the real window runs exactly the handlers that choosing the
// plan's row runs on a twin core without a window.
#include "TriggerFixture.h"
#include "app/GpsPlanView.h"
#include "app/MainWindow.h"
#include "support/HandlerRuns.h"
#include "triggers/TriggerControls.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records every handler run of the page's selection and GPS controls.
class HandlerTrace : public HandlerRuns {
public:
    explicit HandlerTrace(TriggerFixture& f) {
        TriggerControls& t = f.tc;
        wrap(t.lstGPSPlan.onClick, "lstGPSPlan.Click");
        wrap(f.p.lstTrigLeft.onClick, "lstTrigLeft.Click");
        wrap(f.p.lstTrigRight.onClick, "lstTrigRight.Click");
        wrap(t.buttTrigSpeech.onClick, "buttTrigSpeech.Click");
        wrap(t.buttTrigMusic.onClick, "buttTrigMusic.Click");
        wrap(t.buttGPSapply.onClick, "buttGPSapply.Click");
        wrap(t.buttGPSclear.onClick, "buttGPSclear.Click");
        wrap(t.chkPowerUp.onClick, "chkPowerUp.Click");
        for (size_t i = 0; i < t.buttTrig.size(); ++i) wrap(t.buttTrig[i].onClick, t.buttTrig[i].name());
        for (TextBox* box : {&t.txtGPSLatDeg, &t.txtGPSLatMin, &t.txtGPSLonDeg, &t.txtGPSLonMin})
            wrap(box->onChange, box->name() + ".Change");
        wrap(t.cmbGPSDist.onChange, "cmbGPSDist.Change");
        wrap(t.cmbGPSDist.onClick, "cmbGPSDist.Click");
        wrap(f.t.f().Tabs.onClick, "Tabs.Click");
    }
};

QStringList state(TriggerFixture& f) {
    const TriggerControls& t = f.tc;
    return {QStringLiteral("music=%1").arg(t.buttTrigMusic.selected()),
            "L=" + f.p.lstTrigLeft.selectedText(),
            "R=" + f.p.lstTrigRight.selectedText(),
            QStringLiteral("plan row=%1 of %2").arg(t.lstGPSPlan.listIndex()).arg(t.lstGPSPlan.count()),
            QStringLiteral("gps=%1 %2").arg(f.p.gpsSelected).arg(f.p.gpsIndex),
            QStringList{t.txtGPSLatDeg.text(), t.txtGPSLatMin.text(), t.txtGPSLonDeg.text(), t.txtGPSLonMin.text(),
                        t.cmbGPSDist.text()}
                .join(QLatin1Char(' ')),
            QStringLiteral("changed=%1").arg(f.p.changed)};
}

// Hello and Bye overlap on the harbour, R2 of Rock plays 3 nm north of it, inside the wide
// circle of the continuous mix.
void triggers(TriggerFixture& f) {
    f.t.addGpsTrigger(records::kSpeechGroup, QStringLiteral("Hello"), QStringLiteral("05400.00001000.000"), QStringLiteral("002"));
    f.t.addGpsTrigger(records::kSpeechGroup, QStringLiteral("Bye"), QStringLiteral("05400.50001000.500"), QStringLiteral("001"));
    f.t.addGpsTrigger(QStringLiteral("Rock"), QStringLiteral("R2"), QStringLiteral("05403.00001000.000"), QStringLiteral("001"));
    f.t.addGpsTrigger(records::kContinuousMix, QString(), QStringLiteral("05404.00001003.000"), QStringLiteral("012"));
    for (CardRecord& g : f.p.gpsTriggers) g.cancelOnInt = -1;  // east
}

struct GpsPlanWindow : ::testing::Test {
    TriggerFixture real, twin;
    std::unique_ptr<MainWindow> w;
    GpsPlanView* view = nullptr;
    void SetUp() override {
        for (TriggerFixture* f : {&real, &twin}) {
            f->standardProject();
            triggers(*f);
        }
        w = std::make_unique<MainWindow>(*real.t);
        w->resize(900, 700);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->tabs()->setCurrentIndex(2);
        twin.enterPage();
        view = w->findChild<GpsPlanView*>(QStringLiteral("lstGPSPlan"));
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->isVisible());
        ASSERT_GT(view->height(), 40);
        realTrace = std::make_unique<HandlerTrace>(real);
        twinTrace = std::make_unique<HandlerTrace>(twin);
    }
    // Clicks circle `row` in the window and chooses the same row on the twin, both traced.
    void clickBoth(int row) {
        // The page laid out anew (a mode shows the second list) before the operator clicks.
        QApplication::processEvents();
        clickWindow(view->centreOf(row).toPoint());
        twinTrace->runs.clear();
        twinTrace->on = true;
        twin.tc.lstGPSPlan.setListIndex(row);
        twinTrace->on = false;
        twinRuns = twinTrace->runs;
    }
    void clickWindow(QPoint at) {
        realTrace->runs.clear();
        realTrace->on = true;
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        realTrace->on = false;
        realRuns = realTrace->runs;
    }
    std::unique_ptr<HandlerTrace> realTrace, twinTrace;
    QStringList realRuns, twinRuns;
};

TEST_F(GpsPlanWindow, AClickOnACircleChoosesItsTriggerAsTheHeadlessRowDoes) {
    // Entering the page chose the first title, whose trigger the plan shows chosen.
    EXPECT_EQ(real.tc.lstGPSPlan.rows(), (QStringList{"Hello", "Bye", "Rock/R2", "<Continuous Mix>"}));
    EXPECT_EQ(real.tc.lstGPSPlan.listIndex(), 0);
    EXPECT_EQ(state(real), state(twin));

    // R2 of Rock: the page turns to music mode and chooses the list and the track.
    real.p.changed = twin.p.changed = false;
    clickBoth(2);
    EXPECT_EQ(realRuns, twinRuns);
    EXPECT_EQ(realRuns.count(QStringLiteral("lstGPSPlan.Click")), 1) << realRuns.join(' ').toStdString();
    EXPECT_EQ(state(real), state(twin));
    EXPECT_TRUE(real.tc.buttTrigMusic.selected());
    EXPECT_EQ(real.p.lstTrigLeft.selectedText(), "Rock");
    EXPECT_EQ(real.p.lstTrigRight.selectedText(), "R2");
    EXPECT_EQ(real.tc.lstGPSPlan.listIndex(), 2);
    EXPECT_EQ(real.tc.txtGPSLatMin.text(), "03.000");
    EXPECT_FALSE(real.p.changed);  // showing a trigger is no edit

    // Back to a speech title.
    clickBoth(1);
    EXPECT_EQ(realRuns, twinRuns);
    EXPECT_EQ(state(real), state(twin));
    EXPECT_TRUE(real.tc.buttTrigSpeech.selected());
    EXPECT_EQ(real.p.lstTrigLeft.selectedText(), "Bye");
    EXPECT_EQ(real.tc.lstGPSPlan.listIndex(), 1);
}

TEST_F(GpsPlanWindow, TheChosenCircleAndEmptyGroundRunNothingAndTheSmallerCircleWins) {
    clickWindow(view->centreOf(0).toPoint());  // Hello, chosen already
    EXPECT_TRUE(realRuns.isEmpty()) << realRuns.join(' ').toStdString();
    clickWindow(QPoint(1, 1));
    EXPECT_TRUE(realRuns.isEmpty()) << realRuns.join(' ').toStdString();
    // R2 lies inside the continuous mix's circle: a click on it chooses R2.
    EXPECT_EQ(view->circleAt(view->centreOf(2)), 2);
    // Beside R2, still inside the wide circle, the continuous mix.
    const QPointF beside = view->centreOf(3);
    EXPECT_EQ(view->circleAt(beside), 3);
    clickWindow(beside.toPoint());
    EXPECT_EQ(real.p.lstTrigLeft.selectedText(), records::kContinuousMix);
    EXPECT_EQ(real.tc.lstGPSPlan.listIndex(), 3);
}

TEST_F(GpsPlanWindow, ApplyAndClearRedrawThePlan) {
    // Bye is moved away from Hello, then cleared.
    real.left(QStringLiteral("Bye"));
    real.tc.txtGPSLatMin.setText(QStringLiteral("30"));
    real.tc.buttGPSapply.click();
    EXPECT_EQ(real.tc.lstGPSPlan.count(), 4);
    EXPECT_EQ(real.tc.lstGPSPlan.listIndex(), 1);
    view->repaint();
    EXPECT_TRUE(view->centreOf(1).y() < view->centreOf(2).y());  // now north of R2
    real.tc.buttGPSclear.click();
    EXPECT_EQ(real.tc.lstGPSPlan.rows(), (QStringList{"Hello", "Rock/R2", "<Continuous Mix>"}));
    EXPECT_EQ(real.tc.lstGPSPlan.listIndex(), -1);
    EXPECT_EQ(view->circleAt(view->centreOf(1)), 1);
    // The view shrinks with the page.
    EXPECT_LE(view->minimumSizeHint().height(), 80);
    EXPECT_LE(view->minimumSizeHint().width(), 120);
}

}  // namespace
