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
const bool Registered = (RegisterLanguageMenuStrings(), true);

QString JoinFolder(const QString& Folder, const char* Name) {
  QString F = Folder;
  if (!F.isEmpty() && !F.endsWith(QLatin1Char('/'))) F += QLatin1Char('/');
  return F + QLatin1String(Name);
}
}  // namespace

QIcon LoadMenuFlag(const QString& FlagFileName) {
  QFile File(FlagFileName);
  if (!File.open(QIODevice::ReadOnly)) return QIcon();
  QImageReader Reader(&File, QFileInfo(FlagFileName).suffix().toLower().toLatin1());
  const QImage Image = Reader.read();
  if (Image.isNull()) return QIcon();
  return QIcon(QPixmap::fromImage(Image));
}

QAction* AddLanguageMenuItem(QMenu* Menu, const QString& Code, const QString& Caption, const QString& FlagFileName,
                             TLanguages& Catalogue) {
  auto* Item = new QAction(Caption, Menu);
  Item->setObjectName(QLatin1String("MI_Language_") + Code);
  Item->setData(static_cast<int>(Catalogue.MenuCodes.size()));
  Catalogue.MenuCodes.append(Code);
  QObject::connect(Item, &QAction::triggered, Item, [Item, &Catalogue] { LanguageMenuItemClick(Item, Catalogue); });
  if (Code.compare(Catalogue.LanguageCode, Qt::CaseInsensitive) == 0) {
    Item->setCheckable(true);
    Item->setChecked(true);
  } else if (!FlagFileName.isEmpty() && QFileInfo::exists(FlagFileName)) {
    Item->setIcon(LoadMenuFlag(FlagFileName));
  }
  Menu->addAction(Item);
  return Item;
}

void LanguageMenuItemClick(QAction* Sender, TLanguages& Catalogue) {
  if (Sender == nullptr) return;
  if (Sender->isCheckable() && !Sender->isChecked()) Sender->setChecked(true);  // a click toggled it
  bool Ok = false;
  const int Index = Sender->data().toInt(&Ok);
  if (!Ok || Index < 0 || Index >= Catalogue.MenuCodes.size()) return;
  if (Catalogue.OnLanguageChange) Catalogue.OnLanguageChange(Catalogue.MenuCodes[Index]);
}

void BuildLanguageMenu(QMenu* Menu, TLanguages& Catalogue) {
  AddLanguageMenuItem(Menu, QString::fromLatin1(DefaultLanguageCode), QStringLiteral("Original (English)"), QString(),
                      Catalogue);
  if (!Catalogue.Items.empty()) {
    AddLanguageMenuItem(Menu, QString::fromLatin1(AutomaticLanguageCode), ResStr(slanguageautodetect), QString(),
                        Catalogue);
    Menu->addSeparator();
    for (const LanguageInfo& Info : Catalogue.Items)
      AddLanguageMenuItem(Menu, Info.Code, GetLanguageCaption(Info), Info.FlagFileName, Catalogue);
  }
  if (Catalogue.OnHowToTranslate) {
    Menu->addSeparator();
    auto* Item = new QAction(ResStr(slanguagehowtotranslate), Menu);
    Item->setObjectName(QStringLiteral("MI_HowToTranslate"));
    QObject::connect(Item, &QAction::triggered, Item, [Item, &Catalogue] {
      if (Catalogue.OnHowToTranslate) Catalogue.OnHowToTranslate(Item);
    });
    Menu->addAction(Item);
  }
}

void SetUpLanguageMenu(QMenu* Menu, const QString& AppFolder, std::function<void(const QString&)> OnLanguageChange,
                       std::function<void(QObject*)> OnHowToTranslate, TLanguages& Catalogue) {
  Catalogue.OnLanguageChange = std::move(OnLanguageChange);
  Catalogue.OnHowToTranslate = std::move(OnHowToTranslate);
  Catalogue.MenuCodes.clear();  // the menu of an earlier run in this process is gone
  Catalogue.LoadLanguages(JoinFolder(AppFolder, "Languages"), JoinFolder(AppFolder, "Languages/Flags"));
  BuildLanguageMenu(Menu, Catalogue);
}

std::function<void(const QString&)> LanguageChangeHandler(QString& StoredCode, QWidget* Parent,
                                                          const TLanguages& Catalogue) {
  return [&StoredCode, Parent, &Catalogue](const QString& Code) {
    QString Message;
    if (ChangeLanguageSetting(Code, StoredCode, Message, Catalogue))
      ShowMessage(Parent, QMessageBox::Information, Message);
  };
}
