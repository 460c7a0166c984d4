#include "form/ControlTree.h"

#include <QHash>

namespace {

struct Nest {
    const char* window;
    const char* frame;
    std::initializer_list<const char*> children;
};

// Frames inside frames first, then what each frame holds.
const Nest kNests[] = {
    // Triggers && Attributes
    {"frmMain", "fraVolumeAttrib", {"buttPlayNormVolume", "buttPlayLoudVolume", "Label5", "Label6"}},
    {"frmMain", "fraResumeAttrib", {"buttResumeOnInt", "buttCancelOnInt", "Label7", "Label8"}},
    {"frmMain", "Frame2", {"lblGPSDist1", "cmbGPSDist", "lblGPSDist2", "lblGPSLat", "txtGPSLatDeg", "txtGPSLatMin",
                           "cmbLatNS", "lblGPSLon", "txtGPSLonDeg", "txtGPSLonMin", "cmbLonEW", "lblGPSDeg",
                           "lblGPSMin", "Frame14", "buttGPSapply", "buttGPSclear"}},
    {"frmMain", "Frame14", {"optGPSPlayOnce", "lblGPSPlayAlways", "optGPSPlayAlways", "lblGPSPlayOnce"}},
    // Setup Items
    {"frmMain", "fraChimeSettings", {"Frame11", "Frame10"}},
    {"frmMain", "Frame11", {"buttDisableChime", "Label9", "buttPlayExtChime", "Label20", "buttPlayIntChime", "Label22",
                            "Label24", "txtChimeFileName", "buttGetChimeFile"}},
    {"frmMain", "Frame10", {"buttChimeAlways", "Label17", "buttChimeOnce", "Label19"}},
    {"frmMain", "fraCardTitle", {"Label12", "txtCardTitle1", "Label15", "txtCardTitle2"}},
    {"frmMain", "fraDefaultLangs", {"lstDefaultLangs"}},
    // Create Card
    {"frmMain", "fraCC1", {"crcMuListCheck", "lblMuListCheck", "lstBadMuLists"}},
    {"frmMain", "fraCC2", {"crcLangCheck", "lblLangCheck", "lstBadLangs"}},
    {"frmMain", "fraCC3", {"crcSpTitleCheck", "lblSpTitleCheck", "lstBadSpTitles"}},
    {"frmMain", "fraCC4", {"crcSelectCF", "lblSelectCF", "buttSelectCF"}},
    {"frmMain", "fraCC5", {"crcCFCardPresent", "lblCFCardPresent", "crcCFCardBigEnough", "lblCFCardBigEnough",
                           "buttCFCheckAgain", "lstBadCards"}},
    {"frmMain", "fraCC6", {"crcCheckTrackCount", "lblCheckTrackCount"}},
    {"frmMain", "fraCC7", {"crcCharacterCheck", "lblCharacterCheck", "lstBadCharacters"}},
    {"frmMain", "fraCC8", {"crcGpsCheck", "lblGpsCheck", "lstGpsOverlaps"}},
    {"frmMain", "fraCCnone", {"lblEmpty"}},
};

// The model list boxes of the project and their pages.
const std::pair<const char*, int> kModelLists[] = {
    {"lstSpTitles", 1}, {"lstLangs", 1},
    {"lstMuList", 2}, {"lstMuTrack", 2},
    {"lstTrigLeft", 3}, {"lstTrigRight", 3},
    {"lstDefaultLangs", 4},
};

QString key(const QString& window, const QString& name) { return window + QLatin1Char('.') + name; }

const QHash<QString, QString>& parents() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const Nest& n : kNests)
            for (const char* child : n.children)
                t.insert(key(QString::fromLatin1(n.window), QString::fromLatin1(child)), QString::fromLatin1(n.frame));
        return t;
    }();
    return table;
}

// The form's own controls of the display-text window sit in Frame1, its buttons below it.
bool inSystemTextFrame(const QString& name) {
    return name == QLatin1String("Label1") || name == QLatin1String("Label2") ||
           name.startsWith(QLatin1String("lblSystemText(")) || name.startsWith(QLatin1String("txtSystemText("));
}

// "mnuFile" for "mnuFileSaveAs": menus are named mnu + menu + entry.
QString menuOf(const QString& name) {
    static const QString prefix = QStringLiteral("mnu");
    if (!name.startsWith(prefix)) return {};
    // The menu's own name is mnu + one capitalised word.
    int end = prefix.size();
    if (end < name.size() && name[end].isUpper()) ++end;
    while (end < name.size() && !name[end].isUpper()) ++end;
    return end < name.size() ? name.left(end) : QString();
}

}

namespace controltree {

QString parentOf(const QString& window, const QString& name) {
    const auto it = parents().constFind(key(window, name));
    if (it != parents().constEnd()) return *it;
    if (window == QLatin1String("frmSystemText") && inSystemTextFrame(name)) return QStringLiteral("Frame1");
    if (window == QLatin1String("frmMain")) return menuOf(name);
    return {};
}

QStringList placed() { return parents().keys(); }

int pageOfModelList(const QString& name) {
    QString base = name;
    const int paren = int(base.indexOf(QLatin1Char('(')));
    if (paren > 0) base.truncate(paren);
    for (const auto& [list, page] : kModelLists)
        if (base == QLatin1String(list)) return page;
    return 0;
}

}
