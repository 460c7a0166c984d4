#include "cardcreate/CreateCardControls.h"

CreateCardControls::CreateCardControls() {
    fraCC1.setCaption(QStringLiteral("Music List Check"));
    fraCC2.setCaption(QStringLiteral("Language Check"));
    fraCC3.setCaption(QStringLiteral("Speech Title Check"));
    fraCC4.setCaption(QStringLiteral("Select CompactFlash Drive"));
    fraCC5.setCaption(QStringLiteral("CompactFlash Drive Check"));
    fraCC6.setCaption(QStringLiteral("Check Track Count"));
    fraCC7.setCaption(QStringLiteral("Character Check"));
    fraCC8.setCaption(QStringLiteral("GPS Trigger Check"));
    lblEmpty.setCaption(QStringLiteral("There are no Speech or Music files selected."));
    buttSelectCF.setCaption(QStringLiteral("Select..."));
    buttCFCheckAgain.setCaption(QStringLiteral("Check Again"));
    buttCreateCard.setCaption(QStringLiteral("Create Card..."));
    buttCreateXD3.setCaption(QStringLiteral("Update Settings only"));
    buttUpdateFirmware.setCaption(QStringLiteral("Update Firmware only"));
    buttUpdateFirmware.setEnabled(false);
    buttEject.setCaption(QStringLiteral("Eject"));
    buttEject.setEnabled(false);
    buttVerifyCard.setCaption(QStringLiteral("Verify Card"));
    lblCopyProgress.setCaption(QStringLiteral("File Transfer-  % Done"));
    lblCardPlayTimeCaption.setCaption(QStringLiteral("Total Playing Time:"));
    lblCardPlayTime.setCaption(QStringLiteral("0:00"));
    Bar1.setVisible(false);
    lblCopyProgress.setVisible(false);
    lstBadCards.setVisible(false);
    for (int i = 0; i < MaxCards; ++i) {
        barCard[size_t(i)].setName(QStringLiteral("barCard(%1)").arg(i));
        barCard[size_t(i)].setVisible(false);
        lblCardProgress[size_t(i)].setName(QStringLiteral("lblCardProgress(%1)").arg(i));
        lblCardProgress[size_t(i)].setVisible(false);
    }
}
