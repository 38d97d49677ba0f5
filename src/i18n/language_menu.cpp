/*
 * Fills the language menu and passes a click on to the handler stored in the catalogue. Each entry
 * carries an index into menu_codes, and the click handler uses it to get the language code back.
 * The catalogue is held by reference in the connections, so it must outlive the menu's items.
 * SetUpLanguageMenu keeps the needed order: handlers first, then an empty code list, then loading,
 * then building.
 */
#include "language_menu.h"

#include "language_change.h"
#include "message_box.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>

void RegisterLanguageMenuStrings() { RegisterResourceStrings({&slanguageautodetect, &slanguagehowtotranslate}); }

namespace {
// The constant exists for its initialiser, which registers the strings without an explicit call
// when this file's static objects are set up.
const bool Registered = (RegisterLanguageMenuStrings(), true);

QString JoinFolder(const QString& folder, const char* name) {
  // An empty folder gets no slash, so the result stays relative to the current folder instead of
  // starting at the root.
  QString f = folder;
  if (!f.isEmpty() && !f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
  return f + QLatin1String(name);
}
}  // namespace

QIcon LoadMenuFlag(const QString& flag_file_name) {
  QFile file(flag_file_name);
  if (!file.open(QIODevice::ReadOnly)) return QIcon();
  QImageReader reader(&file, QFileInfo(flag_file_name).suffix().toLower().toLatin1());
  const QImage image = reader.read();
  if (image.isNull()) return QIcon();
  return QIcon(QPixmap::fromImage(image));
}

QAction* AddLanguageMenuItem(QMenu* menu, const QString& code, const QString& caption, const QString& flag_file_name,
                             LanguageList& catalogue) {
  auto* item = new QAction(caption, menu);
  item->setObjectName(QLatin1String("MI_Language_") + code);
  // The size before the append is the index the code is about to get, so these two lines must stay
  // in this order.
  item->setData(static_cast<int>(catalogue.menu_codes.size()));
  catalogue.menu_codes.append(code);
  QObject::connect(item, &QAction::triggered, item, [item, &catalogue] { LanguageMenuItemClick(item, catalogue); });
  // The comparison is made once, while the item is created, so language_code must be set before
  // the menu is built.
  if (code.compare(catalogue.language_code, Qt::CaseInsensitive) == 0) {
    item->setCheckable(true);
    item->setChecked(true);
  } else if (!flag_file_name.isEmpty() && QFileInfo::exists(flag_file_name)) {
    item->setIcon(LoadMenuFlag(flag_file_name));
  }
  menu->addAction(item);
  return item;
}

void LanguageMenuItemClick(QAction* sender, LanguageList& catalogue) {
  if (sender == nullptr) return;
  // Qt toggles a checkable item before it emits triggered, so clicking the current language would
  // remove its check mark.
  if (sender->isCheckable() && !sender->isChecked()) sender->setChecked(true);  // a click toggled it
  bool ok = false;
  const int index = sender->data().toInt(&ok);
  // Data that is no number or lies outside the list is ignored, for instance when menu_codes was
  // cleared while an old item still exists.
  if (!ok || index < 0 || index >= catalogue.menu_codes.size()) return;
  if (catalogue.on_language_change) catalogue.on_language_change(catalogue.menu_codes[index]);
}

void BuildLanguageMenu(QMenu* menu, LanguageList& catalogue) {
  AddLanguageMenuItem(menu, QString::fromLatin1(kDefaultLanguageCode), QStringLiteral("Original (English)"), QString(),
                      catalogue);
  if (!catalogue.items.empty()) {
    AddLanguageMenuItem(menu, QString::fromLatin1(kAutomaticLanguageCode), ResStr(slanguageautodetect), QString(),
                        catalogue);
    menu->addSeparator();
    for (const LanguageInfo& info : catalogue.items)
      AddLanguageMenuItem(menu, info.code, GetLanguageCaption(info), info.flag_file_name, catalogue);
  }
  // Without a handler the item and its separator are left out, so the handler has to be set before
  // building.
  if (catalogue.on_how_to_translate) {
    menu->addSeparator();
    auto* item = new QAction(ResStr(slanguagehowtotranslate), menu);
    item->setObjectName(QStringLiteral("MI_HowToTranslate"));
    QObject::connect(item, &QAction::triggered, item, [item, &catalogue] {
      // The handler is read from the catalogue at the time of the click and may have been emptied
      // since; calling an empty std::function throws.
      if (catalogue.on_how_to_translate) catalogue.on_how_to_translate(item);
    });
    menu->addAction(item);
  }
}

void SetUpLanguageMenu(QMenu* menu, const QString& app_folder, std::function<void(const QString&)> on_language_change,
                       std::function<void(QObject*)> on_how_to_translate, LanguageList& catalogue) {
  catalogue.on_language_change = std::move(on_language_change);
  catalogue.on_how_to_translate = std::move(on_how_to_translate);
  catalogue.menu_codes.clear();  // the menu of an earlier run in this process is gone
  catalogue.LoadLanguages(JoinFolder(app_folder, "Languages"), JoinFolder(app_folder, "Languages/Flags"));
  BuildLanguageMenu(menu, catalogue);
}

std::function<void(const QString&)> LanguageChangeHandler(QString& stored_code, QWidget* parent,
                                                          const LanguageList& catalogue) {
  // The returned function keeps references to the stored code and the catalogue and a plain
  // pointer to the parent, so all three must outlive it.
  return [&stored_code, parent, &catalogue](const QString& code) {
    QString message;
    if (ChangeLanguageSetting(code, stored_code, message, catalogue))
      ShowMessage(parent, QMessageBox::Information, message);
  };
}
