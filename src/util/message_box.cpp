/*
 * Turns an icon, a text and a set of buttons into a request, then gets the answer either from the
 * hook or from a modal QMessageBox. The request is complete before the hook is asked, so both ways
 * work from the same caption, text and filtered buttons. Captions and button texts are looked up
 * at each call and so follow the translation in force then.
 */
#include "message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

void RegisterMessageBoxStrings() {
  RegisterResourceStrings(
      {&rsmtwarning, &rsmterror, &rsmtinformation, &rsmtconfirmation, &rsmbok, &rsmbcancel, &rsmbyes, &rsmbno});
}

namespace {

// Runs the registration while this file's globals are initialized; the bool exists only to carry
// that call.
const bool kRegistered = (RegisterMessageBoxStrings(), true);

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

QString CaptionOf(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Warning: return ResStr(rsmtwarning);
    case QMessageBox::Critical: return ResStr(rsmterror);
    case QMessageBox::Question: return ResStr(rsmtconfirmation);
    case QMessageBox::Information:
    case QMessageBox::NoIcon:
    default: return ResStr(rsmtinformation);
  }
}

// The answer when the box is closed without a button.
QMessageBox::StandardButton EscapeAnswer(QMessageBox::StandardButtons buttons) {
  // Yes|No gives No and Yes|No|Cancel gives Cancel, so Yes never results from closing.
  for (QMessageBox::StandardButton button : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
    if (buttons & button) return button;
  return QMessageBox::Cancel;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
  struct ButtonText {
    QMessageBox::StandardButton button;
    const ResourceText* text;
  };
  // In this order; the first one offered is the default.
  const ButtonText k_buttons[] = {{QMessageBox::Yes, &rsmbyes},
                                  {QMessageBox::No, &rsmbno},
                                  {QMessageBox::Ok, &rsmbok},
                                  {QMessageBox::Cancel, &rsmbcancel}};
  QMessageBox::StandardButtons offered;
  for (const ButtonText& b : k_buttons)
    if (buttons & b.button) offered |= b.button;
  // Flags outside the table have been dropped by now; a request left with none would give a box
  // without a button.
  if (!offered) offered = QMessageBox::Ok;

  const MessageBoxRequest request{icon, CaptionOf(icon), text, offered};
  if (Hook()) return Hook()(request);

  // Created without buttons, because the loop adds them with translated texts and makes the first
  // one the default: Yes for Yes|No.
  QMessageBox box(icon, request.caption, text, QMessageBox::NoButton, parent ? parent : QApplication::activeWindow());
  for (const ButtonText& b : k_buttons) {
    if (!(offered & b.button)) continue;
    QPushButton* made = box.addButton(b.button);
    made->setText(ResStr(*b.text));
    made->setIcon(QIcon());  // the program's boxes show their buttons as text only
    if (!box.defaultButton()) box.setDefaultButton(made);
  }
  box.exec();
  if (QAbstractButton* clicked = box.clickedButton()) {
    const QMessageBox::StandardButton answer = box.standardButton(clicked);
    if (answer != QMessageBox::NoButton) return answer;
  }
  return EscapeAnswer(offered);
}
