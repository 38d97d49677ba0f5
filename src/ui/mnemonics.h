// Keyboard mnemonics (the underlined letter, Alt+F for File) chosen at run time from the
// captions as they are shown, so that every translation gets unique letters without its
// translator marking any.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;

// The mnemonic letter a caption already has ("&File" gives 'f'), lower case; a null
// character when it has none ("&&" is a literal ampersand).
QChar CaptionMnemonic(const QString& caption);
// Captions with an "&" before a letter that no other caption of the list uses: letters a
// caption already marks stay; the others take the first free initial of a word, else the
// first free letter or digit. A caption with no free letter stays as it is.
QStringList AssignMnemonics(const QStringList& captions);
// The captions of a menu's items (separators and hidden items aside), and of the items of
// its submenus, each menu on its own.
void AssignMenuMnemonics(QMenu* menu);
// The menu titles of the bar, then every menu's items.
void AssignMenuBarMnemonics(QMenuBar* bar);

class QWidget;

// Gives the controls of a dialog or secondary window Alt letters (its buttons but the
// picture buttons, the labels of its fields, its group titles; push buttons first),
// unique together with the letters of its menu bar: a letter a caption marks stays unless
// an earlier caption has it (then the caption is marked anew); the others take letters as
// AssignMnemonics gives them. The translations carry few marks, so every language gets
// its letters. A caption with no free letter left stays as it is.
void AssignWindowMnemonics(QWidget* window);
// From now on every dialog and secondary window of the program takes its Alt letters
// (AssignWindowMnemonics) and its toolbars' buttons join the Tab order, ringed while they
// have the focus, each time it is shown. The main window keeps its letters in the menu bar and is left as it is;
// message boxes and file choosers bring their own.
void AssignMnemonicsWhenShown();
