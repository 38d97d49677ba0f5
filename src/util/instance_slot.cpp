#include "instance_slot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

InstanceSlot::InstanceSlot(const QString& Folder, const QString& Key, int MaxSlots) {
  if (!QDir().mkpath(Folder)) return;
  for (int Slot = 0; Slot < MaxSlots; ++Slot) {
    auto Lock = std::make_unique<QLockFile>(QDir(Folder).filePath(Key + QStringLiteral("-%1.lock").arg(Slot)));
    // No waiting: a held slot belongs to a running copy.
    if (Lock->tryLock(0)) {
      lock_ = std::move(Lock);
      slot_ = Slot;
      return;
    }
  }
}

InstanceSlot::~InstanceSlot() = default;

int ThisInstanceSlot(const QString& SettingsFolder) {
  static const InstanceSlot Instance = [&] {
    QString Folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (Folder.isEmpty()) Folder = QDir::tempPath();
    // The key names the settings folder without spelling it out in a shared folder.
    const QByteArray Hash =
        QCryptographicHash::hash(QDir::cleanPath(SettingsFolder).toUtf8(), QCryptographicHash::Sha1);
    return InstanceSlot(Folder + QStringLiteral("/digestor"),
                        QStringLiteral("window-") + QString::fromLatin1(Hash.toHex().left(16)));
  }();
  return Instance.Slot();
}
