#include "message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

void RegisterMessageBoxStrings() {
  RegisterResourceStrings(
      {&rsmtwarning, &rsmterror, &rsmtinformation, &rsmtconfirmation, &rsmbok, &rsmbcancel, &rsmbyes, &rsmbno});
}

namespace {

const bool Registered = (RegisterMessageBoxStrings(), true);

MessageBoxHook& Hook() {
  static MessageBoxHook H;
  return H;
}

QString CaptionOf(MsgDlgType Type) {
  switch (Type) {
    case mtWarning: return ResStr(rsmtwarning);
    case mtError: return ResStr(rsmterror);
    case mtConfirmation: return ResStr(rsmtconfirmation);
    case mtInformation:
    default: return ResStr(rsmtinformation);
  }
}

QMessageBox::Icon IconOf(MsgDlgType Type) {
  switch (Type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtConfirmation: return QMessageBox::Question;
    case mtInformation:
    default: return QMessageBox::Information;
  }
}

// The answer when the box is closed without a button.
ModalResult EscapeResult(MsgDlgButtons Buttons) {
  if (Buttons & mbCancel) return mrCancel;
  if (Buttons & mbNo) return mrNo;
  if (Buttons & mbOK) return mrOK;
  return mrCancel;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook H) { Hook() = std::move(H); }

ModalResult MessageDlg(const QString& Text, MsgDlgType Type, MsgDlgButtons Buttons, QWidget* Parent) {
  if (Buttons == 0) Buttons = mbOK;
  const MessageBoxRequest Request{Type, CaptionOf(Type), Text, Buttons};
  if (Hook()) return Hook()(Request);

  QMessageBox Box(IconOf(Type), Request.Caption, Text, QMessageBox::NoButton,
                  Parent ? Parent : QApplication::activeWindow());
  struct TButton {
    MsgDlgBtn Btn;
    const ResourceText* Caption;
    QMessageBox::ButtonRole Role;
    ModalResult Result;
  };
  const TButton All[] = {{mbYes, &rsmbyes, QMessageBox::YesRole, mrYes},
                         {mbNo, &rsmbno, QMessageBox::NoRole, mrNo},
                         {mbOK, &rsmbok, QMessageBox::AcceptRole, mrOK},
                         {mbCancel, &rsmbcancel, QMessageBox::RejectRole, mrCancel}};
  std::vector<std::pair<QAbstractButton*, ModalResult>> Made;
  for (const TButton& B : All) {
    if (!(Buttons & B.Btn)) continue;
    QPushButton* P = Box.addButton(ResStr(*B.Caption), B.Role);
    if (Made.empty()) Box.setDefaultButton(P);
    Made.emplace_back(P, B.Result);
  }
  Box.exec();
  for (const auto& [Button, Result] : Made)
    if (Box.clickedButton() == Button) return Result;
  return EscapeResult(Buttons);
}
