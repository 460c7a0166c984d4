#include "app/Binder.h"
#include "app/Mnemonics.h"
#include "app/PageViews.h"
#include "form/StartUp.h"
#include "form/MainForm.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

QWidget* buildAboutBox(AboutForm& a, StartUp& startUp, QWidget* parent) {
    auto* dlg = new QDialog(parent);
    dlg->setObjectName(QStringLiteral("frmAbout"));
    dlg->setWindowTitle(a.frmAbout.caption());
    auto* grid = new QGridLayout(dlg);
    auto add = [&](Label& c, int row, int col, int span = 2) {
        auto* l = new QLabel(dlg);
        bind::label(l, c);
        l->setWordWrap(true);
        grid->addWidget(l, row, col, 1, span);
        return l;
    };
    QLabel* title = add(a.lblTitle, 0, 0);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    add(a.lblVersion, 1, 0);
    QLabel* desc = add(a.lblDescription, 2, 0);
    desc->setMinimumWidth(380);
    add(a.Label1, 3, 0, 1);
    add(a.Label2, 3, 1, 1);
    auto* ok = new QPushButton(dlg);
    bind::button(ok, a.cmdOK);
    ok->setDefault(true);
    // OK runs the core's close (which hides the box); a box closed otherwise (Escape, the
    // close button) is hidden in the core as well.
    a.cmdOK.onClick = [&startUp, box = QPointer<QDialog>(dlg)] {
        startUp.cmdOK_Click();
        if (box) box->accept();
    };
    QObject::connect(dlg, &QDialog::finished, dlg, [&a] { a.frmAbout.setVisible(false); });
    grid->addWidget(ok, 4, 1, Qt::AlignRight);
    mnemonic::assign(dlg);
    return dlg;
}
