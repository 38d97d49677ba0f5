#include "DCPcrypt2.h"

void TDCP_hash::UpdateString(const QByteArray& Text) {
  Update(Text.constData(), static_cast<std::uint32_t>(Text.size()));
}

void TDCP_hash::CheckInitialized() const {
  if (!Initialized) throw EDCP_hash(QStringLiteral("Hash not initialized"));
}

namespace DCP {

void SecureWipe(void* Data, std::size_t Size) {
  std::memset(Data, 0, Size);
  // The empty assembly statement claims to read the memory, so the stores above stay.
  __asm__ __volatile__("" : : "r"(Data) : "memory");
}

}  // namespace DCP
