#pragma once
// Alt mnemonics. Every button, menu entry and tab, and every caption that names a box, shows
// one letter of its caption marked, picked so that no two of one scope clash: the menu bar's
// titles and the tabs among themselves (their letters work on every page), the entries of
// each menu among themselves, and each page's buttons and captions together with the menu
// bar and the tabs. The core's captions stay as they are; only the text a widget shows
// carries the '&'. A caption the core already marks ("E&xit") keeps its letter.
//
// The letters are picked again, deterministically, whenever the scope is set up: a widget
// added to a page gets a letter of its own without anything else to do. A few controls
// prefer a letter (a table in Mnemonics.cpp); the others take the first free initial of a
// word of their caption, then any free letter or digit of it.
#include <QChar>
#include <QString>

class QMainWindow;
class QMenu;
class QObject;
class QWidget;

namespace mnemonic {

// Like buttons of one column ("View" beside each trigger) that share one letter: the letter
// steps the focus through those that are enabled, and Space presses the one it is on.
inline constexpr char kGroupProperty[] = "lwMnemonicGroup";
// A group box whose title is the caption of the one box inside it gets a letter too.
inline constexpr char kCaptionProperty[] = "lwMnemonicCaption";

// Shows a caption on a widget, action or menu: the caption with the letter picked for it.
// The binder routes every caption through here; a caption that no longer holds its letter
// has the letters of its scope picked anew.
void showCaption(QObject* o, const QString& caption);

// Picks the letters of every caption in a page or window (buttons, captions with a buddy,
// group boxes marked as captions), leaving out the letters of `reserved`.
void assign(QWidget* scope, const QString& reserved = {});
// Picks the letters of a menu's entries (its submenus' titles included).
void assignMenu(QMenu* menu);
// The main window: the menu bar's titles and the tabs first, then each menu, then each page
// of the tab widget, which leaves out the letters of the menu bar and the tabs.
void assignWindow(QMainWindow& window);

// The letter a shown text marks (lower case), or a null QChar.
QChar letterOf(const QString& text);
// A shown text as the operator reads it: without the mark, "&&" as one ampersand.
QString plain(const QString& text);

}
