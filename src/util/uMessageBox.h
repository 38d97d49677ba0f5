// Modal message boxes of the program, with one hook that replaces the box: a test sets
// the hook, so that nothing blocks, sees every request and gives the answer.
#pragma once

#include "uResourceStrings.h"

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

enum TMsgDlgType : int { mtWarning = 0, mtError, mtInformation, mtConfirmation };

// Buttons, combined with "|".
enum TMsgDlgBtn : unsigned { mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8 };
using TMsgDlgButtons = unsigned;

enum TModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct TMessageBoxRequest {
  TMsgDlgType Type = mtInformation;
  QString Caption;  // the type's caption
  QString Text;
  TMsgDlgButtons Buttons = mbOK;
};

// Shows Text in a modal box with the type's caption and icon; returns the button chosen,
// mrCancel (or mrNo, or mrOK, whichever the box has) when it is closed otherwise.
TModalResult MessageDlg(const QString& Text, TMsgDlgType Type, TMsgDlgButtons Buttons, QWidget* Parent = nullptr);

// While a hook is set, MessageDlg shows nothing and returns the hook's answer. An empty
// hook brings the real boxes back.
using TMessageBoxHook = std::function<TModalResult(const TMessageBoxRequest&)>;
void SetMessageBoxHook(TMessageBoxHook Hook);
