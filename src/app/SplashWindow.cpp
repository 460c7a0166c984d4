#include "app/SplashWindow.h"
#include "app/Binder.h"
#include "form/MainForm.h"

#include <QLabel>
#include <QVBoxLayout>

SplashWindow::SplashWindow(SplashForm& form)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setStyleSheet(QStringLiteral("QWidget#frmSplash { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #10365c, stop:1 #2d7fb8); }"
                                 "QLabel { color: white; }"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(40, 30, 40, 30);
    auto add = [&](Label& c, int size, bool bold) {
        auto* l = new QLabel(this);
        bind::label(l, c);
        QFont f = l->font();
        f.setPointSize(size);
        f.setBold(bold);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l);
    };
    add(form.lblCompany, 28, true);
    add(form.lblProduct, 18, false);
    v->addSpacing(16);
    add(form.lblVersionCaption, 11, false);
    add(form.lblVersion, 14, true);
    setFixedSize(420, 260);
}
