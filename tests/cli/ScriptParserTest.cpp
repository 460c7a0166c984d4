// The words of script lines, the quoting of printed texts and the printed control states.
#include "cli/ControlPrinter.h"
#include "cli/ScriptParser.h"
#include "controls/Controls.h"

#include <gtest/gtest.h>

namespace {

// Words written back as text: a quoted word in <>, a bare one in [].
QString shown(const ScriptLine& l) {
    if (!l.error.isEmpty()) return QStringLiteral("error");
    QString out;
    for (const ScriptWord& w : l.words) out += (w.quoted ? "<" + w.text + ">" : "[" + w.text + "]");
    return out;
}

TEST(ScriptParser, SplitsWordsAtBlanksAndKeepsQuotedBlanks) {
    const struct { const char* line; const char* words; } cases[] = {
        {"", ""},
        {"   \t ", ""},
        {"# a comment \"unclosed", ""},
        {"   # indented comment", ""},
        {"type txtNewLang English", "[type][txtNewLang][English]"},
        {"  click\tbuttAddLang  ", "[click][buttAddLang]"},
        {"type txtNewMuTrack \"Blue  in Green\"", "[type][txtNewMuTrack]<Blue  in Green>"},
        {"set txtCardTitle1 \"say \"\"hi\"\"\"", "[set][txtCardTitle1]<say \"hi\">"},
        {"answer-text \"\"", "[answer-text]<>"},
        {"answer-text \"\"\"\"", "[answer-text]<\">"},
        {"select lstLangs \"0\"", "[select][lstLangs]<0>"},
        {"answer-file C:\\music\\a.mp3", "[answer-file][C:\\music\\a.mp3]"},
        {"print x #not-a-comment", "[print][x][#not-a-comment]"},
        {"type x \"open", "error"},
        {"type x \"a\"b", "error"},
        {"type x a\"b\"", "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(shown(script::parseLine(QString::fromUtf8(c.line))), QString::fromUtf8(c.words));
    }
}

TEST(ScriptParser, QuotesPrintedTextsWithTheirEscapes) {
    const struct { const char* text; const char* quoted; } cases[] = {
        {"", "\"\""},
        {"Eng", "\"Eng\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\r\nb", "\"a\\r\\nb\""},
        {"tab\there", "\"tab\\there\""},
        {"C:\\files\\0002.hex", "\"C:\\\\files\\\\0002.hex\""},
        {"Triggers && Attributes", "\"Triggers && Attributes\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(script::quote(QString::fromUtf8(c.text)), QString::fromUtf8(c.quoted));
    }
}

TEST(ControlPrinter, PrintsOneFormPerKindOfControl) {
    TextBox text("txtNewLang");
    text.setText("Eng");
    Button button("buttAddLang");
    button.setCaption("Add");
    button.setEnabled(false);
    Label label("lblSpFilesize");
    label.setCaption("0 MB");
    CheckBox check("chkJogMode");
    check.setCaption("Jog");
    OptionButton option("buttTrigSpeech");
    option.setSelected(true);
    ListBox list("lstLangs");
    list.addItem("English");
    list.addItem("Deutsch");
    list.setListIndex(1);
    ListBox multi("lstDefaultLangs", true);
    for (const char* l : {"A", "B", "C"}) multi.addItem(l);
    multi.setSelected(0, true);
    multi.setSelected(2, true);
    ComboBox combo("cmbGPSDist");
    for (const char* d : {"0.5", "1", "1.5"}) combo.addItem(d);
    combo.setText("0.5");
    Indicator crc("crcLangCheck");
    crc.setColor(Indicator::Green);
    MenuItem menu("mnuFileSaveAs", "S&ave As...");
    ListBox empty("lstTrigLeft");
    empty.setVisible(false);

    const struct { const Control* c; const char* line; } cases[] = {
        {&text, "txtNewLang enabled=1 visible=1 text=\"Eng\""},
        {&button, "buttAddLang enabled=0 visible=1 caption=\"Add\""},
        {&label, "lblSpFilesize enabled=1 visible=1 caption=\"0 MB\""},
        {&check, "chkJogMode enabled=1 visible=1 checked=0 caption=\"Jog\""},
        {&option, "buttTrigSpeech enabled=1 visible=1 selected=1 caption=\"\""},
        {&list, "lstLangs enabled=1 visible=1 rows=\"English\" *\"Deutsch\""},
        {&multi, "lstDefaultLangs enabled=1 visible=1 rows=*\"A\" \"B\" *\"C\""},
        {&combo, "cmbGPSDist enabled=1 visible=1 text=\"0.5\" rows=\"0.5\" \"1\" \"1.5\""},
        {&crc, "crcLangCheck enabled=1 visible=1 colour=65280"},
        {&menu, "mnuFileSaveAs enabled=1 visible=1 caption=\"S&ave As...\""},
        {&empty, "lstTrigLeft enabled=1 visible=0 rows="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(script::printControl(c.c->name(), *c.c), QString::fromUtf8(c.line));
    }
}

}
