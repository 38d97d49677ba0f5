/*
 * Supplies RIPEMD-128's initial values and block function to the shared 32-bit hash base. Init
 * loads the chaining words, and the base's Update and Final send whole blocks to the kernel that
 * Compressor takes from the table.
 */
#include "DCPripemd128.h"

#include "uKernelTable.h"
#include "uRipemdCompress.h"

#include <cstring>

namespace {

constexpr std::uint32_t InitialState[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

}  // namespace

void Ripemd128CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  RipemdCompress::Ripemd128(State, Data, Blocks);
}

// The accelerated kernel needs both BMI1 and BMI2. The portable one, the 1 in the array size, is
// there for every processor.
constinit TKernelTable<TBlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> Ripemd128Kernels(
    "RIPEMD-128", {htRIPEMD128},
    {{
        DIGESTOR_ACCEL_KERNEL("bmi1", Ripemd128CompressBmi, CpuFeatures().BMI1&& CpuFeatures().BMI2){
            "portable", Ripemd128CompressPortable, AlwaysAvailable},
    }});

void TDCP_ripemd128::Init() { Start(InitialState); }

// Chosen on first use, so DIGESTOR_CPU_MASK is read when hashing starts.
TDCP_ripemd128::TCompress TDCP_ripemd128::Compressor() const { return Ripemd128Kernels.Function(); }

bool TDCP_ripemd128::ClassSelfTest() {
  static const std::uint8_t Expected1[16] = {0x86, 0xbe, 0x7a, 0xfa, 0x33, 0x9d, 0x0f, 0xc7,
                                             0xcf, 0xc7, 0x85, 0xe7, 0x2f, 0x57, 0x8d, 0x33};
  static const std::uint8_t Expected2[16] = {0xfd, 0x2a, 0xa6, 0x07, 0xf7, 0x1d, 0xc8, 0xf5,
                                             0x10, 0x71, 0x49, 0x22, 0xb3, 0x71, 0x83, 0x4e};
  std::uint8_t Digest[16];
  TDCP_ripemd128 Hash;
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
