#include "cli/ScriptDialogs.h"

#include "cli/ScriptParser.h"

#include <QDir>
#include <QFileInfo>

using script::quote;

namespace {

QString iconWord(MsgIcon i) {
    switch (i) {
    case MsgIcon::None: return QStringLiteral("none");
    case MsgIcon::Information: return QStringLiteral("information");
    case MsgIcon::Exclamation: return QStringLiteral("exclamation");
    case MsgIcon::Question: return QStringLiteral("question");
    case MsgIcon::Critical: return QStringLiteral("critical");
    }
    return {};
}

QString answerWord(MsgAnswer a) {
    switch (a) {
    case MsgAnswer::Ok: return QStringLiteral("ok");
    case MsgAnswer::Yes: return QStringLiteral("yes");
    case MsgAnswer::No: return QStringLiteral("no");
    case MsgAnswer::Save: return QStringLiteral("save");
    }
    return {};
}

QString picked(const std::optional<QString>& path) {
    return path ? quote(*path) : QStringLiteral("cancel");
}

const char* pickCommand(ScriptDialogs::PickKind k) {
    switch (k) {
    case ScriptDialogs::PickKind::File: return "answer-file";
    case ScriptDialogs::PickKind::Folder: return "answer-folder";
    case ScriptDialogs::PickKind::Drive: return "answer-drive";
    case ScriptDialogs::PickKind::Item: return "answer-item";
    case ScriptDialogs::PickKind::Cancel: return "answer-cancel";
    case ScriptDialogs::PickKind::Drives: return "answer-drives";
    }
    return "";
}

}

QStringList ScriptDialogs::unusedAnswers() const {
    QStringList out;
    for (MsgAnswer a : answers_) out << QStringLiteral("answer ") + answerWord(a);
    for (const QString& t : texts_) out << QStringLiteral("answer-text ") + quote(t);
    for (const Pick& p : picks_) {
        QString line = QString::fromLatin1(pickCommand(p.kind));
        if (p.kind == PickKind::Drives)
            for (const QString& d : p.paths) line += QLatin1Char(' ') + quote(d);
        else if (p.kind != PickKind::Cancel) line += QLatin1Char(' ') + quote(p.path);
        out << line;
    }
    return out;
}

MsgAnswer ScriptDialogs::messageBox(const MessageRequest& r) {
    const QString shown = QStringLiteral("message ") + iconWord(r.icon) + QLatin1Char(' ') + quote(r.title) +
                          QLatin1Char(' ') + quote(r.text) +
                          (r.detail.isEmpty() ? QString() : QStringLiteral(" detail ") + quote(r.detail)) +
                          QStringLiteral(" -> ");
    MsgAnswer a = MsgAnswer::Ok;
    if (r.buttons == MsgButtons::YesNo) {
        if (answers_.empty())
            throw ScriptStop{3, QStringLiteral("a Yes/No message box has no queued answer: ") + shown + QLatin1Char('?')};
        a = answers_.front();
        if (a == MsgAnswer::Save && r.saveText.isEmpty())
            throw ScriptStop{2, QStringLiteral("this question has no Save button: ") + shown + QLatin1Char('?')};
        answers_.pop_front();
    }
    print_(shown + answerWord(a));
    return a;
}

QString ScriptDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    const QString shown = QStringLiteral("prompt ") + quote(title) + QLatin1Char(' ') + quote(prompt) + QLatin1Char(' ') +
                          quote(proposed) + QStringLiteral(" -> ");
    if (texts_.empty())
        throw ScriptStop{3, QStringLiteral("a text prompt has no queued answer: ") + shown + QLatin1Char('?')};
    const QString answer = texts_.front();
    texts_.pop_front();
    print_(shown + quote(answer));
    return answer;
}

void ScriptDialogs::beep() { print_(QStringLiteral("beep")); }

std::optional<QString> ScriptDialogs::take(PickKind kind, const QString& shown,
                                           const std::function<QString(const QString&)>& adjust) {
    for (auto it = picks_.begin(); it != picks_.end(); ++it) {
        if (it->kind != kind && it->kind != PickKind::Cancel) continue;
        std::optional<QString> result;
        if (it->kind != PickKind::Cancel) result = adjust ? adjust(it->path) : it->path;
        picks_.erase(it);
        print_(shown + picked(result));
        return result;
    }
    throw ScriptStop{3, QStringLiteral("a dialog has no queued answer: ") + shown + QLatin1Char('?')};
}

std::optional<QString> ScriptDialogs::fileDialog(const FileDialogRequest& r) {
    const QString shown = QStringLiteral("file-dialog ") + (r.save ? QStringLiteral("save ") : QStringLiteral("open ")) +
                          quote(r.title) + QLatin1Char(' ') + quote(r.filter) + QLatin1Char(' ') + quote(r.initialDir) +
                          QLatin1Char(' ') + quote(r.fileName) + QStringLiteral(" -> ");
    // A save dialog adds its default extension to a name that has none.
    const auto withExtension = [&r](const QString& p) {
        if (!r.save || r.defaultExt.isEmpty() || !QFileInfo(p).suffix().isEmpty() || QFileInfo(p).isDir()) return p;
        return p + QLatin1Char('.') + r.defaultExt;
    };
    const std::optional<QString> path = take(PickKind::File, shown, withExtension);
    // The dialog takes only what the window's dialog lets through: an open dialog an
    // existing file, a save dialog a file name in an existing folder.
    if (path) {
        const QFileInfo chosen(*path);
        if (!r.save && (!chosen.exists() || chosen.isDir()))
            throw ScriptStop{2, QStringLiteral("the file dialog takes only an existing file: ") + quote(*path)};
        if (r.save && !chosen.absoluteDir().exists())
            throw ScriptStop{2, QStringLiteral("the file dialog takes only a file in an existing folder: ") + quote(*path)};
        if (r.save && chosen.isDir())
            throw ScriptStop{2, QStringLiteral("the file dialog takes a file name, not a folder: ") + quote(*path)};
    }
    return path;
}

std::optional<QString> ScriptDialogs::pickFolder(const QString& caption, const QString& startFolder) {
    const std::optional<QString> path = take(
        PickKind::Folder, QStringLiteral("folder-dialog ") + quote(caption) + QLatin1Char(' ') + quote(startFolder) + QStringLiteral(" -> "));
    // The folder picker lists only folders that exist.
    if (path && !QFileInfo(*path).isDir())
        throw ScriptStop{2, QStringLiteral("the folder dialog takes only an existing folder: ") + quote(*path)};
    return path;
}

std::optional<QString> ScriptDialogs::pickDrive(const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    printDriveRows(volumes);
    return take(PickKind::Drive, QStringLiteral("drive-dialog ") + quote(prompt) + QStringLiteral(" -> "));
}

std::optional<QStringList> ScriptDialogs::pickDrives(const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    printDriveRows(volumes);
    const QString shown = QStringLiteral("drive-dialog ") + quote(prompt) + QStringLiteral(" -> ");
    for (auto it = picks_.begin(); it != picks_.end(); ++it) {
        if (it->kind == PickKind::Drive || it->kind == PickKind::Cancel) break;
        if (it->kind != PickKind::Drives) continue;
        const QStringList paths = it->paths;
        picks_.erase(it);
        QStringList quoted;
        for (const QString& d : paths) quoted << quote(d);
        print_(shown + quoted.join(QLatin1Char(' ')));
        return paths;
    }
    // One drive picked, as the picker of one drive does.
    const std::optional<QString> one = take(PickKind::Drive, shown);
    if (!one) return std::nullopt;
    return QStringList{*one};
}

void ScriptDialogs::printDriveRows(const std::vector<VolumeChoice>& volumes) {
    // The picker's rows as the window lists them: "ready" at once, "other" after the
    // confirmation, "greyed" not choosable, with the reason.
    for (const VolumeChoice& v : volumes) {
        const QString state = !v.refusal.isEmpty() ? QStringLiteral("greyed")
                              : v.removable        ? QStringLiteral("ready")
                                                   : QStringLiteral("other");
        QString line = QStringLiteral("drive-row ") + state + QLatin1Char(' ') + quote(v.mountPoint) + QLatin1Char(' ') +
                       quote(v.label) + QLatin1Char(' ') + QString::number(v.totalBytes) + QLatin1Char(' ') + quote(v.fsType);
        if (!v.refusal.isEmpty()) line += QLatin1Char(' ') + quote(v.refusal);
        print_(line);
    }
}

std::optional<QString> ScriptDialogs::pickItem(const QString& prompt, const QString& title, const QStringList& rows) {
    for (const QString& row : rows) print_(QStringLiteral("item-row ") + quote(row));
    const std::optional<QString> row =
        take(PickKind::Item, QStringLiteral("item-dialog ") + quote(title) + QLatin1Char(' ') + quote(prompt) + QStringLiteral(" -> "));
    // The list offers its rows and nothing else.
    if (row && !rows.contains(*row))
        throw ScriptStop{2, QStringLiteral("the list offers no row ") + quote(*row)};
    return row;
}

void ScriptDialogs::showForm(const QString& form, bool modal) {
    if (!shown_.contains(form)) shown_ << form;
    if (modal) modal_ = form;
    print_(QStringLiteral("window show ") + form);
}

void ScriptDialogs::hideForm(const QString& form) {
    shown_.removeAll(form);
    if (modal_ == form) modal_.clear();
    print_(QStringLiteral("window hide ") + form);
}
