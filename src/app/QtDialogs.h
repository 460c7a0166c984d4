#pragma once
#include "platform/Dialogs.h"
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

class QFileDialog;

// The dialogs as Qt widgets.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }
    // The program's own windows, made on first use.
    void registerForm(const QString& name, std::function<QWidget*()> factory) { factories_[name] = std::move(factory); }

    MsgAnswer messageBox(const MessageRequest& r) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    void beep() override;
    std::optional<QString> fileDialog(const FileDialogRequest& r) override;
    std::optional<QString> pickFolder(const QString& caption, const QString& start) override;
    std::optional<QString> pickDrive(const QString& prompt, const std::vector<VolumeChoice>& volumes) override;
    std::optional<QStringList> pickDrives(const QString& prompt, const std::vector<VolumeChoice>& volumes) override;
    std::optional<QString> pickItem(const QString& prompt, const QString& title, const QStringList& rows) override;
    void showForm(const QString& form, bool modal) override;
    void hideForm(const QString& form) override;
    void setBusy(bool busy) override;
    void processEvents() override;

    // Qt's name filters for a filter text "Desc|*.a|Desc2|*.b".
    static QStringList nameFilters(const QString& filter);
    // A file dialog set up for a request.
    static void configure(QFileDialog& dlg, const FileDialogRequest& r);
    // The file dialog's columns as wide as what they show, and the dialog as wide as its
    // columns and places, as far as the screen allows.
    static void fitColumns(QFileDialog& dlg);
    // The least width of a dialog that shows its whole title.
    static int widthForTitle(const QString& title, const QFont& font);
    static constexpr int TitleBarAllowance = 160;

private:
    QWidget* form(const QString& name);
    QPointer<QWidget> owner_;
    std::map<QString, std::function<QWidget*()>> factories_;
    std::map<QString, QPointer<QWidget>> forms_;
};
