#include "instance_slot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

InstanceSlot::InstanceSlot(const QString& folder, const QString& key, int max_slots) {
  if (!QDir().mkpath(folder)) return;
  for (int slot = 0; slot < max_slots; ++slot) {
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(key + QStringLiteral("-%1.lock").arg(slot)));
    // No waiting: a held slot belongs to a running copy.
    if (lock->tryLock(0)) {
      lock_ = std::move(lock);
      slot_ = slot;
      return;
    }
  }
}

InstanceSlot::~InstanceSlot() = default;

int ThisInstanceSlot(const QString& settings_folder) {
  static const InstanceSlot instance = [&] {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    // The key names the settings folder without spelling it out in a shared folder.
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(settings_folder).toUtf8(), QCryptographicHash::Sha1);
    return InstanceSlot(folder + QStringLiteral("/digestor"),
                        QStringLiteral("window-") + QString::fromLatin1(hash.toHex().left(16)));
  }();
  return instance.Slot();
}
