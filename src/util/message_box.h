// Modal message boxes of the program, with one hook that replaces the box: a test sets
// the hook, so that nothing blocks, sees every request and gives the answer.
#pragma once

#include "resource_strings.h"

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// The box captions and button texts, translated with the window's catalogue under
// these identifiers.
DIGESTOR_RESOURCESTRING(rsmtwarning, "LCLStrConsts", "Warning");
DIGESTOR_RESOURCESTRING(rsmterror, "LCLStrConsts", "Error");
DIGESTOR_RESOURCESTRING(rsmtinformation, "LCLStrConsts", "Information");
DIGESTOR_RESOURCESTRING(rsmtconfirmation, "LCLStrConsts", "Confirmation");
DIGESTOR_RESOURCESTRING(rsmbok, "LCLStrConsts", "&OK");
DIGESTOR_RESOURCESTRING(rsmbcancel, "LCLStrConsts", "Cancel");
DIGESTOR_RESOURCESTRING(rsmbyes, "LCLStrConsts", "&Yes");
DIGESTOR_RESOURCESTRING(rsmbno, "LCLStrConsts", "&No");

void RegisterMessageBoxStrings();

// What a box asks: its icon (Warning, Critical, Information or Question, each with its
// own caption), its text and the buttons it offers (Yes, No, Ok, Cancel).
struct MessageBoxRequest {
  QMessageBox::Icon icon = QMessageBox::Information;
  QString caption;  // the icon's caption
  QString text;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows text in a modal box with the icon and its caption; returns the button chosen.
// A box closed without a button answers Cancel, or No, or Ok, whichever it offers.
QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// While a hook is set, ShowMessage shows nothing and returns the hook's answer. An empty
// hook brings the real boxes back.
using MessageBoxHook = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);
