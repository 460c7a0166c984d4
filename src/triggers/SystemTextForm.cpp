#include "triggers/SystemTextForm.h"

const QStringList& SystemTextForm::originalTexts() {
    static const QStringList texts = {
        QStringLiteral("=Speech=  (Play)"), QStringLiteral("Choose Languages"),
        QStringLiteral("(Language Menu)"),  QStringLiteral("Continuous Mix"),
        QStringLiteral("=Music=   (Play)"), QStringLiteral("=Music= (Select)"),
        QStringLiteral("= End of List ="),  QStringLiteral("(Return to Menu)"),
        QStringLiteral("Play Whole List"),  QStringLiteral("=Music=   (Play)"),
        QStringLiteral(" ==< PLAYING >=="), QStringLiteral(" (Push to Pause)"),
        QStringLiteral(" == <PAUSED> =="),  QStringLiteral(" (Push to Play)"),
        QStringLiteral("(Push to change)"), QStringLiteral(" (Hold to Stop) "),
        QStringLiteral("==< CHIMING >=="),  QStringLiteral("(Please Wait...)")};
    return texts;
}

SystemTextForm::SystemTextForm() {
    frmSystemText.setCaption(QStringLiteral("Change System Text"));
    frmSystemText.setVisible(false);
    Label1.setCaption(QStringLiteral("Original Text"));
    Label2.setCaption(QStringLiteral("Replacement Text"));
    for (int i = 0; i < TextCount; ++i) {
        lblSystemText[size_t(i)].setName(QStringLiteral("lblSystemText(%1)").arg(i));
        lblSystemText[size_t(i)].setCaption(originalTexts()[i]);
        txtSystemText[size_t(i)].setName(QStringLiteral("txtSystemText(%1)").arg(i));
        txtSystemText[size_t(i)].fixedFont = true;
    }
    buttSystemTextRestore.setCaption(QStringLiteral("Restore Original Text"));
    buttSystemTextSave.setCaption(QStringLiteral("Save"));
    buttSystemTextCancel.setCaption(QStringLiteral("Cancel"));
}
