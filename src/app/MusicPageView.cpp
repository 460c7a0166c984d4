// The Music page: lists, the tracks of the shown list, the file of the selected track
// with its size and tags.
#include "app/Binder.h"
#include "app/FileDropTarget.h"
#include "app/ListMirror.h"
#include "app/PageParts.h"
#include "app/PageViews.h"
#include "app/RowSizeCache.h"
#include "content/DropHandlers.h"
#include "content/MusicControls.h"
#include "model/Project.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <map>

namespace {

// One list widget for all track lists: it shows lstMuTrack(k) for the k that was shown
// last. Every track list that is not shown keeps a listener that only waits for it to
// be shown; the shown one is mirrored.
class TrackListView : public QObject {
public:
    TrackListView(Project& project, QListWidget* widget)
        : QObject(widget), project_(project), w_(widget), mirror_(new ListMirror(widget)) {
        w_->setObjectName(QStringLiteral("lstMuTrack"));
        w_->setSelectionMode(QAbstractItemView::SingleSelection);
        w_->setItemDelegate(new RowSizeCache(w_));
        for (int k = 0; k < project_.muTrackCount(); ++k) watch(k);
        QPointer<TrackListView> self(this);
        project_.onMuTracksChanged = [self](int k) {
            if (!self) return;
            if (k >= 0) self->watch(k);
            else self->listsReset();
        };
        attach(shownIndex());
    }

private:
    int shownIndex() const {
        const int cur = project_.curMuList;
        if (project_.hasMuTrack(cur)) return cur;
        return 0;
    }

    // A track list that is not on screen: only its being shown matters.
    void watch(int k) {
        if (k == bound_ || !project_.hasMuTrack(k)) return;
        QPointer<TrackListView> self(this);
        subs_[k] = project_.lstMuTrack(k).listen([self, k](ControlEvent e, int) {
            if (self && e == ControlEvent::Visible && self->project_.hasMuTrack(k) && self->project_.lstMuTrack(k).visible())
                self->attach(k);
        });
    }

    // All but lstMuTrack(0) were destroyed.
    void listsReset() {
        subs_.clear();
        bound_ = -1;
        attach(shownIndex());
    }

    void attach(int k) {
        const int previous = bound_;
        bound_ = k;
        subs_.erase(k);
        if (previous >= 0 && previous != k) watch(previous);
        mirror_->show(project_.lstMuTrack(k));
    }

    Project& project_;
    QListWidget* w_;
    ListMirror* mirror_;
    int bound_ = -1;
    std::map<int, Control::Subscription> subs_;  // one per track list not shown
};

}

QWidget* buildMusicPage(MusicControls& m, Project& project, DropHandlers& drops, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("MusicPage"));
    auto* grid = new QGridLayout(page);

    auto* lists = new QListWidget(page);
    bind::listWidget(lists, project.lstMuList);
    grid->addWidget(parts::listStep(page, m.lblMuStep1, lists, m.imgMuListUp, m.imgMuListDn,
                             m.txtNewMuList, m.buttAddMuList, m.buttEditMuList, m.buttDelMuList), 0, 0);

    auto* tracks = new QListWidget(page);
    new TrackListView(project, tracks);
    new FileDropTarget(tracks, [&drops](const QStringList& files) { drops.lstMuTrack_OLEDragDrop(files); });
    grid->addWidget(parts::listStep(page, m.lblMuStep2, tracks, m.imgMuTrackUp, m.imgMuTrackDn,
                             m.txtNewMuTrack, m.buttAddMuTrack, m.buttEditMuTrack, m.buttDelMuTrack), 0, 1);
    grid->setRowStretch(0, 1);

    // Under the two lists: the selected track's file, its size and tags.
    auto* step3 = new QWidget(page);
    auto* v = new QVBoxLayout(step3);
    v->setContentsMargins(0, 8, 0, 0);
    QLabel* caption = parts::label(step3, m.lblMuStep3);
    v->addWidget(caption);
    auto* fileRow = new QHBoxLayout;
    auto* file = new QLineEdit(step3);
    bind::lineEdit(file, m.txtMuFile);
    caption->setBuddy(file);
    fileRow->addWidget(file, 1);
    fileRow->addWidget(parts::pushButton(step3, m.buttAddMuFile));
    v->addLayout(fileRow);

    auto* info = new QGridLayout;
    info->setColumnStretch(1, 1);
    const std::pair<Label*, Label*> rows[] = {
        {&m.lblMuFileSizeCaption, &m.lblMuFileSize},
        {&m.lblMuPlayTimeCaption, &m.lblMuPlayTime},
        {&m.lblMP3tagTitleCaption, &m.lblMP3tagTitle},
        {&m.lblMP3tagArtistCaption, &m.lblMP3tagArtist},
        {&m.lblMP3tagAlbumCaption, &m.lblMP3tagAlbum},
    };
    int r = 0;
    for (const auto& [caption, value] : rows) {
        info->addWidget(parts::label(step3, *caption), r, 0);
        QLabel* shown = parts::label(step3, *value);
        shown->setTextFormat(Qt::PlainText);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        info->addWidget(shown, r, 1);
        ++r;
    }
    v->addLayout(info);
    grid->addWidget(step3, 1, 0, 1, 2);

    // A whole list at once, from a playlist or a folder of MP3 files.
    auto* imports = new QHBoxLayout;
    imports->addWidget(parts::pushButton(page, m.buttAddMuItunesPlaylist));
    imports->addWidget(parts::pushButton(page, m.buttAddMuListDir));
    imports->addStretch(1);
    grid->addLayout(imports, 2, 0, 1, 2);
    return page;
}
