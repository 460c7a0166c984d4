#include "app/QtDialogs.h"
#include "model/MainForm.h"
#include "platform/FileFilter.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStorageInfo>

MsgAnswer QtDialogs::messageBox(const MessageRequest& r) {
    QMessageBox box(owner_);
    box.setWindowTitle(r.title.isEmpty() ? MainForm::programName() : r.title);
    box.setText(r.text);
    switch (r.icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::None: break;
    }
    if (r.buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(r.defaultButton == MsgAnswer::No ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MsgAnswer::Ok;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    bool ok = false;
    const QString t = QInputDialog::getText(owner_, title.isEmpty() ? MainForm::programName() : title,
                                            prompt, QLineEdit::Normal, proposed, &ok);
    return ok ? t : QString();
}

void QtDialogs::beep() { QApplication::beep(); }

QStringList QtDialogs::nameFilters(const QString& filter) {
    QStringList out;
    for (const auto& [desc, patterns] : filefilter::parse(filter)) {
        // Linux file names are case-sensitive; list *.mp3 and *.MP3 alike.
        QStringList pats;
        for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString any;
            for (QChar ch : p.trimmed())
                any += ch.isLetter() ? QStringLiteral("[%1%2]").arg(ch.toLower()).arg(ch.toUpper()) : QString(ch);
            pats << any;
        }
        out << QStringLiteral("%1 (%2)").arg(QString(desc).remove(QRegularExpression(QStringLiteral("\\s*\\(.*\\)$"))), pats.join(QLatin1Char(' ')));
    }
    return out;
}

std::optional<QString> QtDialogs::fileDialog(const FileDialogRequest& r) {
    QFileDialog dlg(owner_, r.title, r.initialDir);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(r.filter);
    dlg.setNameFilters(filters);
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
    if (!r.defaultExt.isEmpty()) dlg.setDefaultSuffix(r.defaultExt);
    if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
    QFileDialog::Options opts;
    if (!r.overwritePrompt) opts |= QFileDialog::DontConfirmOverwrite;
    dlg.setOptions(opts);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QString> QtDialogs::pickFolder(const QString& caption, const QString& start) {
    const QString d = QFileDialog::getExistingDirectory(owner_, caption, start);
    if (d.isEmpty()) return std::nullopt;
    return d;
}

std::optional<QString> QtDialogs::pickDrive(const QString& prompt) {
    // Removable media are mounted as folders: offer the mounted volumes as the start.
    QString start = QStringLiteral("/media");
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.rootPath().startsWith(QLatin1String("/media/")) || s.rootPath().startsWith(QLatin1String("/run/media/"))) {
            start = s.rootPath();
            break;
        }
    const QString d = QFileDialog::getExistingDirectory(owner_, prompt, start);
    if (d.isEmpty()) return std::nullopt;
    return d.endsWith(QLatin1Char('/')) ? d : d + QLatin1Char('/');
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
