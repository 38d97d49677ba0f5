// Modal message boxes of the program, with one hook that replaces the box: a test sets
// the hook, so that nothing blocks, sees every request and gives the answer.
#pragma once

#include "resource_strings.h"

#include <QString>
#include <functional>

class QWidget;

// The component library's own texts, translated with its catalogue.
DIGESTOR_RESOURCESTRING(rsmtwarning, "LCLStrConsts", "Warning");
DIGESTOR_RESOURCESTRING(rsmterror, "LCLStrConsts", "Error");
DIGESTOR_RESOURCESTRING(rsmtinformation, "LCLStrConsts", "Information");
DIGESTOR_RESOURCESTRING(rsmtconfirmation, "LCLStrConsts", "Confirmation");
DIGESTOR_RESOURCESTRING(rsmbok, "LCLStrConsts", "&OK");
DIGESTOR_RESOURCESTRING(rsmbcancel, "LCLStrConsts", "Cancel");
DIGESTOR_RESOURCESTRING(rsmbyes, "LCLStrConsts", "&Yes");
DIGESTOR_RESOURCESTRING(rsmbno, "LCLStrConsts", "&No");

void RegisterMessageBoxStrings();

enum MsgDlgType : int { mtWarning = 0, mtError, mtInformation, mtConfirmation };

// Buttons, combined with "|".
enum MsgDlgBtn : unsigned { mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8 };
using MsgDlgButtons = unsigned;

enum ModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct MessageBoxRequest {
  MsgDlgType Type = mtInformation;
  QString Caption;  // the type's caption
  QString Text;
  MsgDlgButtons Buttons = mbOK;
};

// Shows Text in a modal box with the type's caption and icon; returns the button chosen,
// mrCancel (or mrNo, or mrOK, whichever the box has) when it is closed otherwise.
ModalResult MessageDlg(const QString& Text, MsgDlgType Type, MsgDlgButtons Buttons, QWidget* Parent = nullptr);

// While a hook is set, MessageDlg shows nothing and returns the hook's answer. An empty
// hook brings the real boxes back.
using MessageBoxHook = std::function<ModalResult(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook Hook);
