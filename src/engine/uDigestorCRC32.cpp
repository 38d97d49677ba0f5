#include "uDigestorCRC32.h"

#include "uCRC32.h"

QString TDigestorCRC32::GetDigest() const {
  // The number itself, not its bytes in memory order.
  const std::uint8_t Bytes[4] = {static_cast<std::uint8_t>(Crc >> 24), static_cast<std::uint8_t>(Crc >> 16),
                                 static_cast<std::uint8_t>(Crc >> 8), static_cast<std::uint8_t>(Crc)};
  return QString::fromStdString(BytesToHex(Bytes, 4));
}

void TDigestorCRC32::Init() { Crc = 0; }

void TDigestorCRC32::Update(const void* Buffer, std::uint32_t Count) {
  // An empty update changes nothing, even without a buffer (which would mean "start value").
  if (Count != 0) Crc = UpdateCRC32(Crc, Buffer, Count);
}
