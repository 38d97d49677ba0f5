/*
 * Looks up SVG pictures by name in the compiled-in resources and keeps each result in a cache for
 * its colour scheme. The overloads that take no scheme ask the application's palette and end in
 * GetIcon(name, scheme), which registers the resources, tries the cache and only then the files.
 * Only the registration is guarded by call_once; the caches take no lock, so look-ups must not run
 * at the same time on several threads.
 */
#include "icons.h"

#include "palette_scheme.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <mutex>

// The resource file lives in a static library, so nothing would pull its registration
// into the program; it is registered on the first look-up instead. Q_INIT_RESOURCE must
// be used outside any namespace.
static void InitIconResources() { Q_INIT_RESOURCE(digestor); }

namespace {

// One cache for each scheme, because the same name can stand for a different drawing in each.
QHash<QString, QIcon>& IconCache(ColorScheme scheme) {
  static QHash<QString, QIcon> light;
  static QHash<QString, QIcon> dark;
  return scheme == ColorScheme::kDark ? dark : light;
}

// Without a QGuiApplication there is no palette to ask, so the light scheme is used; the cast
// gives null for a plain core application and for none at all.
ColorScheme ApplicationScheme() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? SchemeOf(QGuiApplication::palette())
                                                                      : ColorScheme::kLight;
}

}  // namespace

// The scheme is read at each call, so after a palette change a new look-up gets the other drawing,
// while icons already handed out stay as they are.
QIcon GetIcon(const QString& name) { return GetIcon(name, ApplicationScheme()); }

QIcon GetIcon(const QString& name, ColorScheme scheme) {
  static std::once_flag registered;
  std::call_once(registered, InitIconResources);
  if (name.isEmpty()) return {};
  QHash<QString, QIcon>& cache = IconCache(scheme);
  auto it = cache.constFind(name);
  if (it != cache.constEnd()) return *it;
  const QString file = name + QStringLiteral(".svg");
  QString path = QStringLiteral(":/icons-dark/") + file;
  // For "copy" in the dark scheme, icons-dark/copy.svg is tried first and icons/copy.svg is used
  // if it is missing. The light scheme goes straight to the second.
  if (scheme != ColorScheme::kDark || !QFile::exists(path)) path = QStringLiteral(":/icons/") + file;
  // QIcon would accept a missing file and paint nothing; an empty icon says so honestly.
  QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
  // An empty icon is stored as well, so a missing picture is searched for only once per scheme.
  cache.insert(name, icon);
  return icon;
}

// The switch has no default, so a compiler can warn about an enumerator added without a name.
// Other values give an empty name and so an empty icon.
QString IconName(SmallIcon icon) {
  switch (icon) {
    case SmallIcon::kIdle: return QStringLiteral("idle");
    case SmallIcon::kBusy: return QStringLiteral("busy");
    case SmallIcon::kMessagesOk: return QStringLiteral("messages-ok");
    case SmallIcon::kMessagesWarning: return QStringLiteral("messages-warning");
    case SmallIcon::kMessagesError: return QStringLiteral("messages-error");
    case SmallIcon::kCopyToClipboard: return QStringLiteral("copy-to-clipboard");
  }
  return {};
}

QIcon GetIcon(SmallIcon icon) { return GetIcon(IconName(icon)); }

QIcon AppIcon() { return GetIcon(QStringLiteral("digestor")); }

// Kept by hand: a picture newly used by a window, or a new name in IconName, has to be added here
// too.
QStringList IconNames() {
  return {
      // toolbar and menus
      QStringLiteral("add-files"),
      QStringLiteral("add-folder"),
      QStringLiteral("hash-text"),
      QStringLiteral("view-log"),
      QStringLiteral("save-log"),
      QStringLiteral("clear-log"),
      QStringLiteral("skip"),
      QStringLiteral("cancel"),
      QStringLiteral("settings"),
      QStringLiteral("exit"),
      QStringLiteral("rehash"),
      QStringLiteral("select-all"),
      QStringLiteral("select-none"),
      QStringLiteral("toggle-messages"),
      QStringLiteral("copy-messages"),
      QStringLiteral("clear-messages"),
      QStringLiteral("export"),
      QStringLiteral("compare-next"),
      QStringLiteral("compare-two"),
      QStringLiteral("help"),
      QStringLiteral("forum"),
      QStringLiteral("history"),
      QStringLiteral("copyrights"),
      QStringLiteral("about"),
      QStringLiteral("language"),
      // hash rows
      QStringLiteral("copy"),
      QStringLiteral("compare"),
      QStringLiteral("select"),
      // status bar
      QStringLiteral("idle"),
      QStringLiteral("busy"),
      QStringLiteral("messages-ok"),
      QStringLiteral("messages-warning"),
      QStringLiteral("messages-error"),
      QStringLiteral("copy-to-clipboard"),
      // dialogs
      QStringLiteral("match"),
      QStringLiteral("mismatch"),
      QStringLiteral("browse"),
      QStringLiteral("save"),
      QStringLiteral("cancel-button"),
      // the program
      QStringLiteral("digestor"),
  };
}
