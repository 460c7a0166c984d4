#include "app/QtDialogs.h"

#include "app/DrivePicker.h"
#include "app/Mnemonics.h"
#include "app/PageParts.h"
#include "form/MainForm.h"
#include "platform/FileFilter.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeView>
#include <QInputDialog>
#include <QLabel>
#include <QStyle>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStorageInfo>

#include <algorithm>

int QtDialogs::widthForTitle(const QString& title, const QFont& font) {
    // The title in a bold face of the dialog's font, beside the window manager's icon
    // and its close, minimise and maximise buttons.
    QFont bold = font;
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + TitleBarAllowance;
}

namespace {
// A dialog sizes itself by its content alone; a spacer across its layout keeps it wide
// enough to show its title. Added last: setting up a message box rebuilds its layout.
void keepTitleInSight(QDialog& dlg) {
    auto* spacer = new QSpacerItem(QtDialogs::widthForTitle(dlg.windowTitle(), dlg.font()), 0,
                                   QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout()))
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    else if (auto* box = qobject_cast<QBoxLayout*>(dlg.layout()))
        box->addItem(spacer);
    else
        delete spacer;
}
}

namespace {
// A message too tall for the screen (a long list of file names) shows its text in a scrolling
// area, so that its buttons stay on the screen.
void keepButtonsInSight(QMessageBox& box, const QWidget* owner) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!label || !screen || !box.layout()) return;
    const int room = screen->availableGeometry().height() * 2 / 3;
    if (label->sizeHint().height() <= room) return;
    auto* area = new QScrollArea(&box);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    delete box.layout()->replaceWidget(label, area);
    area->setWidget(label);
    area->setMinimumWidth(label->sizeHint().width() + area->verticalScrollBar()->sizeHint().width());
    area->setFixedHeight(room);
}
}

namespace {
// A message box wraps its lines at the slashes of a path as it does at blanks, which breaks
// a path in two. A line that names a path (of the text or of its detail) is shown whole
// where the screen has room for it: the box is made as wide as that line, up to the width
// the message box allows itself on this screen.
void keepPathsWhole(QMessageBox& box, const QWidget* owner) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!label || !screen) return;
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString& text : {box.text(), box.informativeText()})
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(QLatin1Char('/'))) widest = std::max(widest, fm.horizontalAdvance(line.trimmed()));
    if (widest == 0) return;
    const int screenWidth = screen->availableGeometry().width();
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    const QStyle* style = box.style();
    const int icon = box.iconPixmap().isNull() ? 0 : box.iconPixmap().width() / std::max(1.0, box.iconPixmap().devicePixelRatio());
    const int beside = icon + style->pixelMetric(QStyle::PM_LayoutLeftMargin) + style->pixelMetric(QStyle::PM_LayoutRightMargin) +
                       2 * std::max(0, style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing)) + 24;
    label->setMinimumWidth(std::min(widest + 4, boxLimit - beside));
}
}

MsgAnswer QtDialogs::messageBox(const MessageRequest& r) {
    QMessageBox box(owner_);
    box.setWindowTitle(r.title.isEmpty() ? MainForm::programName() : r.title);
    // Messages name files and titles as they are, whatever characters they hold.
    box.setTextFormat(Qt::PlainText);
    box.setText(r.text);
    switch (r.icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::None: break;
    }
    if (!r.detail.isEmpty()) {
        box.setInformativeText(r.detail);
        if (auto* detail = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            detail->setTextFormat(Qt::PlainText);
    }
    keepPathsWhole(box, owner_);
    if (r.buttons == MsgButtons::YesNo) {
        // Buttons named by what they do, or Qt's own Yes and No.
        QAbstractButton* yes = r.yesText.isEmpty() ? box.addButton(QMessageBox::Yes)
                                                   : box.addButton(r.yesText, QMessageBox::YesRole);
        QAbstractButton* no = r.noText.isEmpty() ? box.addButton(QMessageBox::No)
                                                 : box.addButton(r.noText, QMessageBox::NoRole);
        QAbstractButton* save = r.saveText.isEmpty() ? nullptr : box.addButton(r.saveText, QMessageBox::AcceptRole);
        QAbstractButton* preferred = r.defaultButton == MsgAnswer::No ? no
                                     : r.defaultButton == MsgAnswer::Save && save ? save
                                                                                  : yes;
        box.setDefaultButton(qobject_cast<QPushButton*>(preferred));
        box.setEscapeButton(no);
        // Buttons named by what they do get letters of their own.
        mnemonic::assign(&box);
        keepTitleInSight(box);
        keepButtonsInSight(box, owner_);
        box.exec();
        if (box.clickedButton() == yes) return MsgAnswer::Yes;
        if (save && box.clickedButton() == save) return MsgAnswer::Save;
        return MsgAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    mnemonic::assign(&box);
    keepTitleInSight(box);
    keepButtonsInSight(box, owner_);
    box.exec();
    return MsgAnswer::Ok;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    QInputDialog dlg(owner_);
    dlg.setWindowTitle(title.isEmpty() ? MainForm::programName() : title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(proposed);
    // The prompt makes its layout only when shown: its label holds the width instead.
    if (auto* label = dlg.findChild<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        const int margins = dlg.style()->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                            dlg.style()->pixelMetric(QStyle::PM_LayoutRightMargin);
        label->setMinimumWidth(widthForTitle(dlg.windowTitle(), dlg.font()) - margins);
    }
    if (dlg.exec() != QDialog::Accepted) return QString();
    return dlg.textValue();
}

std::optional<QString> QtDialogs::pickItem(const QString& prompt, const QString& title, const QStringList& rows) {
    QInputDialog dlg(owner_);
    dlg.setWindowTitle(title.isEmpty() ? MainForm::programName() : title);
    dlg.setLabelText(prompt);
    dlg.setComboBoxItems(rows);
    dlg.setComboBoxEditable(false);
    if (auto* label = dlg.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    if (rows.isEmpty() || dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue();
}

void QtDialogs::beep() { QApplication::beep(); }

QStringList QtDialogs::nameFilters(const QString& filter) { return filefilter::dialogFilters(filter); }

void QtDialogs::configure(QFileDialog& dlg, const FileDialogRequest& r) {
    if (!r.title.isEmpty()) dlg.setWindowTitle(r.title);  // else Qt's "Open" or "Save As"
    if (!r.initialDir.isEmpty()) dlg.setDirectory(r.initialDir);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program's own dialog: it shows the filters as written ("MP3 files (*.mp3)") and
    // matches their patterns in any letter case, which the desktop's dialogs do not all do.
    QFileDialog::Options opts = QFileDialog::DontUseNativeDialog;
    if (!r.overwritePrompt) opts |= QFileDialog::DontConfirmOverwrite;
    dlg.setOptions(opts);
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    const QStringList filters = nameFilters(r.filter);
    dlg.setNameFilters(filters);
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
    if (!r.defaultExt.isEmpty()) dlg.setDefaultSuffix(r.defaultExt);
    if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
    fitColumns(dlg);
}

namespace {
// The widest of some texts, in a font.
int widest(const QFontMetrics& fm, const QStringList& texts) {
    int w = 0;
    for (const QString& t : texts) w = std::max(w, fm.horizontalAdvance(t));
    return w;
}
}

void QtDialogs::fitColumns(QFileDialog& dlg) {
    auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* sidebar = dlg.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dlg.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!tree || !tree->header()) return;
    QHeaderView* header = tree->header();
    const QStyle* style = tree->style();
    const QFontMetrics fm(tree->font());
    const QLocale locale = QLocale::system();
    // What the columns show at their widest: a size of some hundred units, the type of a
    // file the filters offer, a date and time in the user's format in the widest month.
    QStringList sizes, types, dates;
    for (qint64 bytes : {qint64(999) * 1024 + 1000, qint64(1023) * 1024 * 1024 + 1023 * 1024, qint64(999) * 1024 * 1024 * 1024})
        sizes << locale.formattedDataSize(bytes);
    static const QRegularExpression suffix(QStringLiteral("\\*\\.(\\w+)"));
    // A type is the description of the file's kind, found by its name or else by its content.
    const QMimeDatabase kinds;
    for (const char* kind : {"inode/directory", "application/octet-stream", "text/plain"})
        types << kinds.mimeTypeForName(QString::fromLatin1(kind)).comment();
    for (const QString& f : dlg.nameFilters())
        for (auto it = suffix.globalMatch(f); it.hasNext();)
            types << kinds.mimeTypeForFile(QStringLiteral("a.") + it.next().captured(1), QMimeDatabase::MatchExtension).comment();
    for (int month = 1; month <= 12; ++month)
        dates << locale.toString(QDateTime(QDate(2026, month, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
    // A cell's text sits between the margins of its focus frame and the view's own.
    const int cellMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 12;
    const QStringList contents[] = {{}, sizes, types, dates};
    int total = 0;
    for (int column = 0; column < header->count(); ++column) {
        int w = header->sectionSize(column);
        if (column > 0 && column < 4) w = std::max(header->sectionSizeHint(column), widest(fm, contents[column]) + cellMargins);
        header->resizeSection(column, w);
        total += w;
    }
    // The sidebar wide enough for its places, the home folder's name included.
    int side = 0;
    if (sidebar && splitter) {
        side = std::max(splitter->sizes().value(0), sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + 8);
        splitter->setSizes({side, total});
        side += splitter->handleWidth();
    }
    const QMargins m = dlg.layout() ? dlg.layout()->contentsMargins() : QMargins();
    const int wanted = m.left() + m.right() + side + total + 2 * tree->frameWidth() +
                       style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree) + 4;
    const QScreen* screen = dlg.screen() ? dlg.screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - parts::FrameAllowance : wanted;
    if (dlg.width() < wanted) dlg.resize(std::min(wanted, room), dlg.height());
}

std::optional<QString> QtDialogs::fileDialog(const FileDialogRequest& r) {
    QFileDialog dlg(owner_);
    configure(dlg, r);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QString> QtDialogs::pickFolder(const QString& caption, const QString& start) {
    const QString d = QFileDialog::getExistingDirectory(owner_, caption, start);
    if (d.isEmpty()) return std::nullopt;
    return d;
}

std::optional<QString> QtDialogs::pickDrive(const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    return pickCardDrive(owner_, prompt, volumes);
}

std::optional<QStringList> QtDialogs::pickDrives(const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    return pickCardDrives(owner_, prompt, volumes);
}

QWidget* QtDialogs::form(const QString& name) {
    auto it = forms_.find(name);
    if (it != forms_.end() && it->second) return it->second;
    auto f = factories_.find(name);
    if (f == factories_.end()) return nullptr;
    QWidget* w = f->second();
    forms_[name] = w;
    return w;
}

void QtDialogs::showForm(const QString& name, bool modal) {
    QWidget* w = form(name);
    if (!w) return;
    if (modal) {
        if (auto* d = qobject_cast<QDialog*>(w)) { d->exec(); return; }
        w->setWindowModality(Qt::ApplicationModal);
    }
    w->show();
    w->raise();
    w->activateWindow();
}

void QtDialogs::hideForm(const QString& name) {
    auto it = forms_.find(name);
    if (it != forms_.end() && it->second) it->second->hide();
}

void QtDialogs::setBusy(bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void QtDialogs::processEvents() { QApplication::processEvents(); }
