// Several cards written at once on real tmpfs cards: every card judged on its own, one erase
// question, one worker per card, one summary; a card too small, pulled or the same volume
// as another fails alone and the others read back whole.
#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardProject.h"
#include "cardcreate/CardSelection.h"
#include "cardcreate/TmpfsCard.h"
#include "cardfile/CardFileCommands.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

namespace {

QStringList cardNames(const QString& root) {
    return QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The card holds exactly the project: every item under its number, the fixed files, and a
// card file that opens as the project and names this card's own drive.
void expectWhole(CardProject& cp, const QString& root) {
    QStringList expected{QStringLiteral("0000.crd3"), QStringLiteral("0002.hex"), QStringLiteral("0002.xd3"),
                         QStringLiteral("0007.cfg"), QStringLiteral("9998.mp3")};
    for (size_t i = 1; i < cp.p.mediaItems.size(); ++i) {
        const CardRecord& r = cp.p.mediaItems[i];
        const QString name = r.tag.trimmed() + QStringLiteral(".mp3");
        expected << name;
        EXPECT_EQ(fileBytes(root + QLatin1Char('/') + name), fileBytes(r.value.toText())) << root.toStdString() << ' ' << i;
    }
    expected.sort();
    EXPECT_EQ(cardNames(root), expected) << root.toStdString();
    EXPECT_EQ(fileBytes(root + QStringLiteral("/0002.hex")), fileBytes(cp.firmware));
    EXPECT_EQ(fileBytes(root + QStringLiteral("/0007.cfg")), fileBytes(cp.config));
    EXPECT_EQ(fileBytes(root + QStringLiteral("/9998.mp3")), fileBytes(cp.calibration));
    TestCore other;
    ASSERT_TRUE(other->cardFile->openPath(root + QStringLiteral("/0000.crd3")).ok) << root.toStdString();
    EXPECT_EQ(other.p().cfDrive.toText(), root);
    ASSERT_EQ(other.p().mediaItems.size(), cp.p.mediaItems.size());
    for (size_t i = 1; i < cp.p.mediaItems.size(); ++i) EXPECT_EQ(other.p().mediaItems[i].tag, cp.p.mediaItems[i].tag);
}

// The file system of a worker: the real one, but the card at pullRoot is pulled (unmounted
// lazily: its open folder still takes writes, as a card reader's buffers do, while the
// volume is gone from the mount table) right before its copy of pullAt begins.
class PullingFileSystem : public PosixFileSystem {
public:
    PullingFileSystem(QString root, QString at, std::function<void()> pull)
        : pullRoot_(std::move(root)), pullAt_(std::move(at)), pull_(std::move(pull)) {}
    CardWrite copyToCard(const QString& source, const CardRoot& root, const QString& name, const ChunkDone& chunk,
                         CardSourceCopy* kept) override {
        if (root.path() == pullRoot_ && name == pullAt_) pull_();
        return PosixFileSystem::copyToCard(source, root, name, chunk, kept);
    }

private:
    QString pullRoot_, pullAt_;
    std::function<void()> pull_;
};

// The file system of a worker that tells what became of the sources read once for every
// card: how often a source was read for them, which card copies were written from those
// bytes, and a hook before each copy and each read-back.
struct ShareWatch {
    std::atomic<int> sourceReads{0};
    std::mutex mutex;
    QStringList sharedCopies, sharedReadBacks;  // "root/name"
    QStringList sharedReadBackSources;          // the source of each of those read-backs
    std::function<void(const QString& root, const QString& name)> beforeCopy;
    std::function<void(const QString& source)> beforeReadBack;
};
class WatchedFileSystem : public PosixFileSystem {
public:
    explicit WatchedFileSystem(ShareWatch& w) : w_(w) {}
    bool readCardSource(const QString& path, int64_t maxBytes, CardSourceBytes& into) override {
        ++w_.sourceReads;
        return PosixFileSystem::readCardSource(path, maxBytes, into);
    }
    CardWrite copyToCard(const QString& source, const CardRoot& root, const QString& name, const ChunkDone& chunk,
                         CardSourceCopy* kept) override {
        if (w_.beforeCopy) w_.beforeCopy(root.path(), name);
        const CardWrite r = PosixFileSystem::copyToCard(source, root, name, chunk, kept);
        if (kept && kept->shared) note(w_.sharedCopies, root.pathOf(name));
        return r;
    }
    FsStatus compareWithSource(const QString& source, const CardRoot& root, const QString& name,
                               const CardSourceCopy* kept, FsCompare* result) override {
        if (w_.beforeReadBack) w_.beforeReadBack(source);
        if (kept && kept->shared) {
            note(w_.sharedReadBacks, root.pathOf(name));
            note(w_.sharedReadBackSources, source);
        }
        return PosixFileSystem::compareWithSource(source, root, name, kept, result);
    }

private:
    void note(QStringList& list, const QString& what) {
        std::lock_guard<std::mutex> lock(w_.mutex);
        list << what;
    }
    ShareWatch& w_;
};

// A project whose sources were left alone long enough to be held for the read-back (and so
// read once for several cards), on the page with the cards chosen.
void letSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(3200)); }

// A project on the page with several cards chosen, its checks run as the page runs them
// (the capacity is judged against the totals of the run before).
void choose(CardProject& cp, const QStringList& drives) {
    cp.t->checks->selection().take(drives);
    cp.t->checks->refreshCardChecks();
    cp.t->checks->refreshCardChecks();
}

}  // namespace

TEST(SeveralCards, EveryCardWrittenWholeWithItsOwnDriveAndOneQuestionAndSummary) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard a, b;
    ASSERT_TRUE(a.ok() && b.ok()) << a.error().toStdString();
    QFile(b.path(QStringLiteral("old.txt"))).open(QIODevice::WriteOnly);
    CardProject cp(300000);
    choose(cp, {a.root(), b.root()});
    const CreateCardControls& k = cp.t.f().create;
    EXPECT_EQ(k.lblSelectCF.caption(), QStringLiteral("CF Card Drives are %1, %2").arg(a.root(), b.root()));
    EXPECT_EQ(k.lblCFCardPresent.caption(), QStringLiteral("All 2 CF Cards detected"));
    EXPECT_EQ(k.crcCFCardBigEnough.color(), Indicator::Green);
    EXPECT_FALSE(k.lstBadCards.visible());
    EXPECT_TRUE(cp.t->checks->creationAllowed());
    EXPECT_EQ(cp.p.cfDrive.toText(), a.root());  // a saved card file keeps the first

    // Each card's bar ends full.
    std::vector<int> lastValue(2, -1);
    std::vector<Control::Subscription> subs;
    for (size_t i = 0; i < 2; ++i)
        subs.push_back(cp.t.f().create.barCard[i].listen([&, i](ControlEvent, int) { lastValue[i] = k.barCard[i].value(); }));
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(cp.t->creator->createCard());

    const auto& m = cp.t.dialogs.messages;
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].request.text, QStringLiteral("This will erase the contents of 2 CF cards.  Continue?"));
    EXPECT_EQ(m[0].request.defaultButton, MsgAnswer::No);
    EXPECT_EQ(m[0].request.detail, QStringLiteral("The volume to erase: (no label), 8.4 MB, mounted at %1\n"
                                                  "The volume to erase: (no label), 8.4 MB, mounted at %2")
                                       .arg(a.root(), b.root()));
    EXPECT_EQ(m[1].request.text,
              QStringLiteral("All 2 cards successfully created!\n\nCreated:\n  %1\n  %2").arg(a.root(), b.root()));
    EXPECT_EQ(m[1].request.icon, MsgIcon::Information);
    expectWhole(cp, a.root());
    expectWhole(cp, b.root());
    EXPECT_EQ(lastValue, (std::vector<int>{k.barCard[0].max(), k.barCard[1].max()}));
    EXPECT_FALSE(k.barCard[0].visible());
    EXPECT_TRUE(k.buttEject.enabled());
    EXPECT_TRUE(QDir(cp.p.workDir).entryList(QDir::Files).isEmpty()) << QDir(cp.p.workDir).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_EQ(cp.p.cfDrive.toText(), a.root());

    // No at the question: nothing changes, nothing more is said.
    QFile(a.path(QStringLiteral("mine.txt"))).open(QIODevice::WriteOnly);
    cp.t.dialogs.answers = {MsgAnswer::No};
    EXPECT_FALSE(cp.t->creator->createCard());
    EXPECT_EQ(m.size(), 3u);
    EXPECT_TRUE(cardNames(a.root()).contains(QStringLiteral("mine.txt")));
}

// Two and three cards, one of them too small and one pulled in the middle of its MP3 files:
// each failure is named with its number, stage and description; the other cards are whole.
TEST(SeveralCards, ACardTooSmallOrPulledFailsAloneAndTheOthersReadBackWhole) {
    LW_NEED_TMPFS_CARD();
    struct Case {
        const char* what;
        std::vector<const char*> sizes;  // the cards, in the order chosen
        int tooSmall, pulled;            // their indexes, -1 for none
    };
    const Case cases[] = {
        {"two, one too small", {"8m", "512k"}, 1, -1},
        {"two, one pulled", {"8m", "8m"}, -1, 0},
        {"three, one too small and one pulled", {"8m", "512k", "8m"}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<TmpfsCard>> cards;
        QStringList drives;
        for (const char* size : c.sizes) {
            cards.push_back(std::make_unique<TmpfsCard>(QString::fromLatin1(size)));
            ASSERT_TRUE(cards.back()->ok());
            QFile(cards.back()->path(QStringLiteral("old.txt"))).open(QIODevice::WriteOnly);
            drives << cards.back()->root();
        }
        CardProject cp;
        cp.t->creator->recheckMs = 0;  // the card is judged before every MP3 file
        std::atomic<bool> pulled{false};
        if (c.pulled >= 0) {
            TmpfsCard& victim = *cards[size_t(c.pulled)];
            cp.t.fs.cardWorker = [&] {
                return std::make_unique<PullingFileSystem>(victim.root(), QStringLiteral("0002.mp3"), [&] {
                    pulled = victim.unmount();
                });
            };
        }
        choose(cp, drives);
        if (c.tooSmall >= 0) {
            EXPECT_EQ(cp.t.f().create.crcCFCardBigEnough.color(), Indicator::Yellow);
            EXPECT_EQ(cp.t.f().create.lstBadCards.rows(),
                      QStringList{drives[c.tooSmall] + QStringLiteral(" - CF card too small - delete tracks")});
        }
        EXPECT_TRUE(cp.t->checks->creationAllowed());
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        EXPECT_FALSE(cp.t->creator->createCard());
        EXPECT_EQ(pulled.load(), c.pulled >= 0);

        const auto& m = cp.t.dialogs.messages;
        ASSERT_EQ(m.size(), 2u);
        if (c.tooSmall >= 0) {
            EXPECT_TRUE(m[0].request.detail.contains(QStringLiteral("Not written: %1 - CF card too small - delete tracks")
                                                         .arg(drives[c.tooSmall])))
                << m[0].request.detail.toStdString();
        }
        QStringList created, failed;
        for (int i = 0; i < drives.size(); ++i) {
            if (i == c.tooSmall)
                failed << QStringLiteral("  %1: Error # 546 (Loadwise Error 9): The CF card at %1 holds 524288 bytes; the "
                                         "selected tracks need more than ")
                              .arg(drives[i]);
            else if (i == c.pulled)
                failed << QStringLiteral("  %1: Error # 516 (Loadwise Error 11): The CF card was removed while it was written: ")
                              .arg(drives[i]);
            else
                created << QStringLiteral("  ") + drives[i];
        }
        const QString summary = m[1].request.text;
        EXPECT_EQ(m[1].request.icon, MsgIcon::Exclamation);
        EXPECT_TRUE(summary.startsWith(QStringLiteral("%1 of %2 cards created.\n\nCreated:\n%3\n\nNOT created:\n")
                                           .arg(created.size())
                                           .arg(drives.size())
                                           .arg(created.join(u'\n'))))
            << summary.toStdString();
        const QStringList failedLines = summary.section(QStringLiteral("NOT created:\n"), 1).split(u'\n');
        ASSERT_EQ(failedLines.size(), failed.size()) << summary.toStdString();
        for (int i = 0; i < failed.size(); ++i) EXPECT_TRUE(failedLines[i].startsWith(failed[i])) << failedLines[i].toStdString();

        // The good cards are whole; the one too small was never touched.
        for (int i = 0; i < drives.size(); ++i)
            if (i != c.tooSmall && i != c.pulled) expectWhole(cp, drives[i]);
        if (c.tooSmall >= 0) {
            EXPECT_EQ(cardNames(drives[c.tooSmall]), QStringList{QStringLiteral("old.txt")});
        }
    }
}

// The page with several cards: the ones that cannot be written are listed and do not block
// the others; none that can be written blocks. A volume named twice is written once.
TEST(SeveralCards, ThePageJudgesEachCardAndBlocksOnlyWhenNoneCanBeWritten) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard a;
    BoundFolder again(a.root());
    ASSERT_TRUE(a.ok() && again.ok()) << again.error().toStdString();
    CardProject cp;
    const QString absent = cp.t.path(QStringLiteral("no-card"));
    QDir().mkpath(absent);
    const CreateCardControls& k = cp.t.f().create;

    choose(cp, {a.root(), again.root(), absent});
    EXPECT_EQ(k.crcCFCardPresent.color(), Indicator::Yellow);
    EXPECT_EQ(k.lblCFCardPresent.caption(), QStringLiteral("CF Cards detected: 1 of 3 - the others are not written"));
    EXPECT_EQ(k.lstBadCards.rows(), (QStringList{again.root() + QStringLiteral(" - the same volume as ") + a.root(),
                                                 absent + QStringLiteral(" - CF Card not inserted")}));
    EXPECT_TRUE(k.lstBadCards.visible());
    EXPECT_TRUE(cp.t->checks->creationAllowed());
    EXPECT_FALSE(k.buttUpdateFirmware.enabled());  // it updates one card

    choose(cp, {absent, cp.t.path(QStringLiteral("nothing"))});
    EXPECT_EQ(k.crcCFCardPresent.color(), Indicator::Red);
    EXPECT_EQ(k.crcCFCardBigEnough.color(), Indicator::Grey);
    EXPECT_FALSE(cp.t->checks->creationAllowed());

    // One card again: its page as before, the list gone.
    cp.t->checks->selection().take({a.root()});
    cp.t->checks->refreshCardChecks();
    EXPECT_EQ(k.lblSelectCF.caption(), QStringLiteral("CF Card Drive is ") + a.root());
    EXPECT_EQ(k.lblCFCardPresent.caption(), QStringLiteral("CF Card detected"));
    EXPECT_FALSE(k.lstBadCards.visible());
    EXPECT_FALSE(cp.t->checks->selection().several());

    // Several picked at once: the system's volume is refused with its reason, the rest taken.
    cp.t.dialogs.driveSets.push_back(QStringList{a.root(), QStringLiteral("/"), absent});
    cp.t.f().create.buttSelectCF.click();
    EXPECT_EQ(cp.t->checks->selection().drives(), (QStringList{a.root(), absent}));
    ASSERT_FALSE(cp.t.dialogs.messages.empty());
    EXPECT_EQ(cp.t.dialogs.messages.back().request.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(cp.t.dialogs.lastText().contains(QStringLiteral("/ is the system's own volume"))) << cp.t.dialogs.lastText().toStdString();
    // More than the page shows bars for: nothing is taken.
    QStringList nine;
    for (int i = 0; i < 9; ++i) nine << cp.t.path(QStringLiteral("card%1").arg(i));
    cp.t.dialogs.driveSets.push_back(nine);
    cp.t.f().create.buttSelectCF.click();
    EXPECT_EQ(cp.t.dialogs.lastText(), QStringLiteral("At most 8 CF cards are written at once; 9 were chosen."));
    EXPECT_EQ(cp.t->checks->selection().drives(), (QStringList{a.root(), absent}));
    // Open or New of another drive drops the others.
    cp.p.cfDrive = CardValue(absent);
    EXPECT_EQ(cp.t->checks->selection().drives(), QStringList{absent});
}

// What fails before any card is touched fails every card, and the summary says so for each;
// "Update Settings only" keeps each card's MP3 files; "Eject" ejects every card.
TEST(SeveralCards, FailuresBeforeTheCardsSettingsOnlyAndEject) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard a, b;
    ASSERT_TRUE(a.ok() && b.ok());
    CardProject cp;
    choose(cp, {a.root(), b.root()});
    const QString missing = cp.sources[1];
    const QByteArray kept = fileBytes(missing);
    QFile::remove(missing);
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    EXPECT_FALSE(cp.t->creator->createCard());
    const QString cannot = QStringLiteral("Error # 513 (Loadwise Error 200): Cannot find file ") + missing;
    EXPECT_EQ(cp.t.dialogs.lastText(), QStringLiteral("0 of 2 cards created.\n\nNOT created:\n  %1: %3\n  %2: %3")
                                           .arg(a.root(), b.root(), cannot));
    EXPECT_TRUE(cardNames(a.root()).isEmpty());
    EXPECT_FALSE(cp.t.f().create.buttEject.enabled());

    // Written whole, then updated: the MP3 files stay, the settings are written again.
    QFile f(missing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(kept) == kept.size());
    f.close();
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(cp.t->creator->createCard()) << cp.t.dialogs.lastText().toStdString();
    for (const TmpfsCard* card : {&a, &b}) {
        QFile extra(card->path(QStringLiteral("0099.mp3")));
        ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
        QFile::remove(card->path(QStringLiteral("0002.xd3")));
    }
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    cp.t.dialogs.messages.clear();
    cp.t.f().create.buttCreateXD3.click();
    ASSERT_EQ(cp.t.dialogs.messages.size(), 2u);
    EXPECT_TRUE(cp.t.dialogs.messages[0].request.text.startsWith(QStringLiteral("This will only update card settings")));
    EXPECT_EQ(cp.t.dialogs.messages[0].request.detail.count(QStringLiteral("The volume to update: ")), 2);
    EXPECT_EQ(cp.t.dialogs.lastText(), QStringLiteral("All 2 cards successfully created!\n\nCreated:\n  %1\n  %2").arg(a.root(), b.root()));
    EXPECT_FALSE(cp.p.settingsOnly);
    for (const TmpfsCard* card : {&a, &b}) {
        EXPECT_TRUE(cardNames(card->root()).contains(QStringLiteral("0099.mp3")));
        EXPECT_TRUE(cardNames(card->root()).contains(QStringLiteral("0002.xd3")));
        EXPECT_EQ(fileBytes(card->path(QStringLiteral("0001.mp3"))), fileBytes(cp.sources[0]));
    }

    cp.t.fs.eject = EjectResult{EjectResult::State::Ejected, {}};
    cp.t.f().create.buttEject.click();
    EXPECT_EQ(cp.t.fs.ejectRequests, (QStringList{a.root(), b.root()}));
    EXPECT_EQ(cp.t.dialogs.lastText(), QStringLiteral("The CF card at %1 was unmounted.  It can be removed now.\n"
                                                      "The CF card at %2 was unmounted.  It can be removed now.")
                                           .arg(a.root(), b.root()));
    EXPECT_FALSE(cp.t.f().create.buttEject.enabled());
}

// The operator's card file kept on one of the cards is erased with it: afterwards the project
// counts as saved only when that card's own card file, which names that card's drive, is the
// operator's file and names the drive the project names (the first).
TEST(SeveralCards, TheOperatorsFileOnACardIsSavedOnlyByThatCardsOwnCardFile) {
    LW_NEED_TMPFS_CARD();
    for (const bool onFirst : {true, false}) {
        SCOPED_TRACE(onFirst ? "on the first card" : "on the second card");
        TmpfsCard a, b;
        ASSERT_TRUE(a.ok() && b.ok());
        CardProject cp;
        const QString file = (onFirst ? a : b).path(QStringLiteral("0000.crd3"));
        ASSERT_TRUE(cp.t->cardFile->savePath(file).ok);
        cp.t->cardFile->setFileName(file);
        choose(cp, {a.root(), b.root()});
        cp.p.changed = false;
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        ASSERT_TRUE(cp.t->creator->createCard()) << cp.t.dialogs.lastText().toStdString();
        EXPECT_EQ(cp.p.changed, !onFirst);
    }
}

// The sources that every card copies are read once, by the first worker to reach each, and
// every card is written and compared from those bytes. A card pulled while the others still
// hold bytes it shared fails alone: the others go on and read back whole. A source changed
// after it was read for every card fails the cards that copied it, as for a single card.
TEST(SeveralCards, SourcesReadOnceForEveryCardNeitherHoldBackNorVouchForAChangedSource) {
    LW_NEED_TMPFS_CARD();
    CardProject cp(300000);
    cp.t->creator->recheckMs = 0;
    letSettle();
    {
        SCOPED_TRACE("three cards, the second pulled in the middle of its MP3 files");
        TmpfsCard a, b, c;
        ASSERT_TRUE(a.ok() && b.ok() && c.ok());
        ShareWatch w;
        std::atomic<bool> pulled{false};
        w.beforeCopy = [&](const QString& root, const QString& name) {
            if (root == b.root() && name == QStringLiteral("0002.mp3")) pulled = b.unmount();
        };
        cp.t.fs.cardWorker = [&] { return std::make_unique<WatchedFileSystem>(w); };
        choose(cp, {a.root(), b.root(), c.root()});
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        EXPECT_FALSE(cp.t->creator->createCard());
        EXPECT_TRUE(pulled.load());
        const QString summary = cp.t.dialogs.lastText();
        EXPECT_TRUE(summary.startsWith(QStringLiteral("2 of 3 cards created.\n\nCreated:\n  %1\n  %2\n\nNOT created:\n"
                                                      "  %3: Error # 516 (Loadwise Error 11): The CF card was removed")
                                           .arg(a.root(), c.root(), b.root())))
            << summary.toStdString();
        expectWhole(cp, a.root());
        expectWhole(cp, c.root());
        // Every MP3 file and program file once, whatever card read it: the settings image
        // is built anew for each run, too new to be held, and each card reads its own.
        EXPECT_LE(w.sourceReads.load(), int(cp.sources.size()) + 4);
        for (const QString& root : {a.root(), c.root()})
            for (size_t i = 1; i < cp.p.mediaItems.size(); ++i) {
                const QString file = root + QLatin1Char('/') + cp.p.mediaItems[i].tag.trimmed() + QStringLiteral(".mp3");
                EXPECT_TRUE(w.sharedCopies.contains(file)) << file.toStdString();
                EXPECT_TRUE(w.sharedReadBacks.contains(file)) << file.toStdString();
            }
    }
    {
        SCOPED_TRACE("two cards, an MP3 file changed before each card's read-back of it");
        TmpfsCard a, b;
        ASSERT_TRUE(a.ok() && b.ok());
        ShareWatch w;
        const QString changed = cp.sources[1];
        const QByteArray bytes = fileBytes(changed);
        w.beforeReadBack = [&](const QString& source) {
            if (source != changed) return;
            QFile f(changed);  // the same bytes written again: a change all the same
            if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        };
        cp.t.fs.cardWorker = [&] { return std::make_unique<WatchedFileSystem>(w); };
        choose(cp, {a.root(), b.root()});
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        EXPECT_FALSE(cp.t->creator->createCard());
        const QString summary = cp.t.dialogs.lastText();
        EXPECT_TRUE(summary.startsWith(QStringLiteral("0 of 2 cards created.\n\nNOT created:\n"))) << summary.toStdString();
        for (const QString& root : {a.root(), b.root()}) {
            EXPECT_TRUE(summary.contains(QStringLiteral("  %1: Error # 541 (Loadwise Error 11): %2 changed or was removed while it "
                                                        "was copied to the card as %1/")
                                             .arg(root, changed)))
                << summary.toStdString();
        }
        // A card compared with the bytes read once: those bytes alone did not pass it.
        EXPECT_GE(w.sharedReadBackSources.count(changed), 1);
    }
}
