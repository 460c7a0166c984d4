// The questions that let something go, as the window shows them: their buttons by what they
// do, the default, each button's outcome, and a message's detail and paths.
#include "app/Mnemonics.h"
#include "app/QtDialogs.h"
#include "cardfile/CardFileCommands.h"
#include "form/Core.h"
#include "form/StartUp.h"
#include "platform/FileSystem.h"
#include "support/TestCore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kExit = QStringLiteral("Changes will be lost unless the card file was saved.  Really exit?");

// The buttons of a message box by their text, as shown.
QStringList buttonTexts(QMessageBox* box) {
    QStringList out;
    for (QAbstractButton* b : box->buttons()) out << b->text();
    out.sort();
    return out;
}

// A button by its text as the operator reads it, without its mnemonic mark.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (mnemonic::plain(b->text()) == text) return b;
    return nullptr;
}

// Runs `act` on the message box the call opens; the box must be closed by it.
void onBox(const std::function<void()>& call, const std::function<void(QMessageBox*)>& act) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        seen = true;
        act(box);
    });
    call();
    EXPECT_TRUE(seen);
}

// A program with the window's own dialogs and a project with unsaved changes.
struct WindowProgram {
    QTemporaryDir dir;
    QWidget owner;
    QtDialogs dialogs{&owner};
    PosixFileSystem fs;
    ScriptedTagReader tags;
    std::unique_ptr<Core> core;
    WindowProgram() {
        QDir(dir.path()).mkpath(QStringLiteral("firmware"));
        QFile fw(dir.filePath(QStringLiteral("firmware/0002.hex")));
        fw.open(QIODevice::WriteOnly);
        fw.write(":03.04 placeholder\r\n:00000001FF\r\n");
        fw.close();
        core = std::make_unique<Core>(Platform{dialogs, fs, tags, nullptr, dir.path()});
        core->p.workDir = dir.filePath(QStringLiteral("work"));
        core->startUp->Form_Load();
        core->p.lstLangs.addItem(QStringLiteral("EN"));
        core->p.changed = true;
    }
};

TEST(QuestionWindow, TheExitQuestionShowsVerbsAndCancelIsTheDefault) {
    struct Row {
        const char* press;  // a button's text, or "Enter" / "Escape"
        bool ends, written;
    };
    const Row rows[] = {
        {"Exit without saving", true, false},
        {"Cancel", false, false},
        {"Save", true, true},
        {"Enter", false, false},   // the default button is Cancel
        {"Escape", false, false},
    };
    for (const bool closing : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.press) + (closing ? " (closing)" : " (Exit)"));
            WindowProgram w;
            const QString file = w.dir.filePath(QStringLiteral("tour.crd3"));
            w.core->cardFile->setFileName(file);
            bool ends = false;
            onBox([&] { ends = closing ? w.core->cardFile->Form_QueryUnload() : (w.core->f.mnuFileExit.click(), w.core->ended); },
                  [&](QMessageBox* box) {
                      EXPECT_EQ(box->text(), kExit);
                      EXPECT_EQ(box->icon(), QMessageBox::Warning);
                      EXPECT_EQ(buttonTexts(box), (QStringList{"&Cancel", "&Exit without saving", "&Save"}));
                      ASSERT_TRUE(box->defaultButton());
                      EXPECT_EQ(box->defaultButton()->text(), "&Cancel");
                      const QString press = QString::fromLatin1(row.press);
                      if (press == "Enter") QTest::keyClick(box, Qt::Key_Return);
                      else if (press == "Escape") QTest::keyClick(box, Qt::Key_Escape);
                      else {
                          QAbstractButton* b = buttonNamed(box, press);
                          ASSERT_TRUE(b);
                          b->click();
                      }
                      if (box->isVisible()) box->reject();
                  });
            EXPECT_EQ(ends, row.ends);
            EXPECT_EQ(QFileInfo::exists(file), row.written);
            EXPECT_EQ(w.core->p.changed, !row.written);
        }
    }
}

// Save without a name asks for one; cancelling that dialog keeps the program.
TEST(QuestionWindow, SaveWithoutANameGoesThroughSaveAs) {
    WindowProgram w;
    bool ends = true;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            ASSERT_TRUE(dlg);
            EXPECT_FALSE(qobject_cast<QMessageBox*>(dlg));
            if (auto* d = qobject_cast<QDialog*>(dlg)) d->reject();
        });
        buttonNamed(box, QStringLiteral("Save"))->click();
    });
    ends = w.core->cardFile->Form_QueryUnload();
    EXPECT_FALSE(ends);
    EXPECT_TRUE(w.core->p.changed);
}

// The unsaved-changes question of a file from outside names its buttons and the file.
TEST(QuestionWindow, TheHandOverQuestionNamesTheIncomingFile) {
    WindowProgram w;
    const QString incoming = w.dir.filePath(QStringLiteral("given.crd3"));
    onBox([&] { w.core->cardFile->mnuFileOpen_Path(incoming); }, [&](QMessageBox* box) {
        EXPECT_EQ(box->text(), "You will lose any unsaved changes!  Continue? ");
        EXPECT_EQ(box->informativeText(), "The file to open: " + incoming);
        EXPECT_EQ(buttonTexts(box), (QStringList{"&Cancel", "&Discard changes"}));
        ASSERT_TRUE(box->defaultButton());
        EXPECT_EQ(box->defaultButton()->text(), "&Cancel");
        buttonNamed(box, QStringLiteral("Cancel"))->click();
    });
    EXPECT_EQ(w.core->p.lstLangs.count(), 1);
}

// A message naming a path shows the path on one line, and its detail below it.
TEST(QuestionWindow, AMessageKeepsItsPathWholeAndShowsItsDetail) {
    QWidget owner;
    QtDialogs d(&owner);
    const QString text = QStringLiteral("Cannot find ZEV300 firmware file /home/operator/loadwise/bin/firmware/0002.hex. "
                                        "Please reinstall Loadwise.");
    MessageRequest m;
    m.text = text;
    m.icon = MsgIcon::Critical;
    m.detail = QStringLiteral("The vendor's files go into the folders firmware/ and files/ beside the program.");
    onBox([&] { EXPECT_EQ(d.messageBox(m), MsgAnswer::Ok); }, [&](QMessageBox* box) {
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->informativeText(), m.detail);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), text);
        // One line: the path is not broken at its slashes.
        EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing()) << label->width();
        auto* detail = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->textFormat(), Qt::PlainText);
        // Its one button has a letter, as every other button of the program.
        EXPECT_EQ(buttonTexts(box), QStringList{"&OK"});
        box->accept();
    });
}

}  // namespace
