/*
 * Supplies RIPEMD-160's five initial words and its block function to the shared 32-bit hash base.
 * Init loads the words, and the base's Update and Final send whole blocks to the kernel that
 * Compressor takes from the table.
 */
#include "DCPripemd160.h"

#include "uKernelTable.h"
#include "uRipemdCompress.h"

#include <cstring>

namespace {

constexpr std::uint32_t InitialState[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

}  // namespace

void Ripemd160CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  RipemdCompress::Ripemd160(State, Data, Blocks);
}

// The accelerated kernel needs both BMI1 and BMI2. The portable one, the 1 in the array size, is
// there for every processor.
constinit TKernelTable<TBlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> Ripemd160Kernels(
    "RIPEMD-160", {htRIPEMD160},
    {{
        DIGESTOR_ACCEL_KERNEL("bmi1", Ripemd160CompressBmi, CpuFeatures().BMI1&& CpuFeatures().BMI2){
            "portable", Ripemd160CompressPortable, AlwaysAvailable},
    }});

void TDCP_ripemd160::Init() { Start(InitialState); }

// Chosen on first use, so DIGESTOR_CPU_MASK is read when hashing starts.
TDCP_ripemd160::TCompress TDCP_ripemd160::Compressor() const { return Ripemd160Kernels.Function(); }

bool TDCP_ripemd160::ClassSelfTest() {
  static const std::uint8_t Expected1[20] = {0x0b, 0xdc, 0x9d, 0x2d, 0x25, 0x6b, 0x3e, 0xe9, 0xda, 0xae,
                                             0x34, 0x7b, 0xe6, 0xf4, 0xdc, 0x83, 0x5a, 0x46, 0x7f, 0xfe};
  static const std::uint8_t Expected2[20] = {0xf7, 0x1c, 0x27, 0x10, 0x9c, 0x69, 0x2c, 0x1b, 0x56, 0xbb,
                                             0xdc, 0xeb, 0x5b, 0x9d, 0x28, 0x65, 0xb3, 0x70, 0x8d, 0xbc};
  std::uint8_t Digest[20];
  TDCP_ripemd160 Hash;
  Hash.Init();
  Hash.UpdateString(QByteArrayLiteral("a"));
  Hash.Final(Digest);
  // The result is kept because Digest is reused. Final has wiped the state, so without the next
  // Init the following update would throw.
  bool Ok = std::memcmp(Digest, Expected1, sizeof Digest) == 0;
  Hash.Init();
  Hash.UpdateString(QByteArrayLiteral("abcdefghijklmnopqrstuvwxyz"));
  Hash.Final(Digest);
  return Ok && std::memcmp(Digest, Expected2, sizeof Digest) == 0;
}
