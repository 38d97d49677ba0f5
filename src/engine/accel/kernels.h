// The code paths of the engine's block functions and of CRC-32: their function types and
// every entry point, the portable ones and the accelerated ones.
//
// This is the one header an accelerated unit (crc32/crc32_pclmul.cpp and the other files
// named for their instruction set, beside their algorithm, each compiled with its own
// instruction-set flags) includes besides the intrinsics. It declares functions and
// constant data only: an inline function of another header, compiled in such a unit,
// could be the copy the linker hands to the rest of the program, in an instruction set
// the processor may lack. Each accelerated function is called only through its kernel
// table (kernel_table.h), after the run-time CPU probe allowed it.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the accelerated units are built (x86 and x86-64); everything that names one of
// them is inside this condition.
#if defined(__x86_64__) || defined(__i386__)
#define DIGESTOR_X86_KERNELS 1
#else
#define DIGESTOR_X86_KERNELS 0
#endif

// CRC-32 over the working (not inverted) register: returns the register after Count bytes.
using CRC32Function = std::uint32_t (*)(std::uint32_t crc, const std::uint8_t* data, std::size_t count);
// A compression function: runs Blocks whole blocks of Data (any alignment) into the
// chaining words in State.
using BlockFunction32 = void (*)(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
using BlockFunction64 = void (*)(std::uint64_t* state, const std::uint8_t* data, std::size_t blocks);
// MD2's block function: Blocks 16-byte blocks of Data into its 16 state bytes and its
// 16 checksum bytes.
using Md2BlockFunction = void (*)(std::uint8_t* state, std::uint8_t* checksum, const std::uint8_t* data,
                                  std::size_t blocks);

// BLAKE3: Count inputs of Blocks whole 64-byte blocks each, every one started from Key;
// input I runs at counter Counter (+ I when IncrementCounter), its first block adds
// FlagsStart and its last FlagsEnd to Flags. The Count chaining values go to Out, 32
// little-endian bytes each.
using Blake3HashMany = void (*)(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                                const std::uint32_t* key, std::uint64_t counter, bool increment_counter,
                                std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end,
                                std::uint8_t* out);

// BLAKE3's initial values (SHA-256's) and the message word order of its seven rounds,
// for the portable code and the lanes of the accelerated units alike.
inline constexpr std::uint32_t kBlake3Iv[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
inline constexpr std::uint8_t kBlake3Schedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1}, {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4}, {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13}};

std::uint32_t CRC32Portable(std::uint32_t crc, const std::uint8_t* data, std::size_t count);
void Md2CompressPortable(std::uint8_t* state, std::uint8_t* checksum, const std::uint8_t* data, std::size_t blocks);
void Md4CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
void Md5CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
void SHA1BlocksPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
void Sha256CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
void Sha512CompressPortable(std::uint64_t* state, const std::uint8_t* data, std::size_t blocks);
void Ripemd128CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
void Ripemd160CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
void Blake3HashManyPortable(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                            const std::uint32_t* key, std::uint64_t counter, bool increment_counter, std::uint8_t flags,
                            std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out);

#if DIGESTOR_X86_KERNELS
// crc32/crc32_pclmul.cpp, crc32/crc32_vpclmul.cpp: carry-less multiply folding.
std::uint32_t CRC32Pclmul(std::uint32_t crc, const std::uint8_t* data, std::size_t count);
std::uint32_t CRC32Vpclmul(std::uint32_t crc, const std::uint8_t* data, std::size_t count);
// sha1/sha1_shani.cpp, sha2/sha256_shani.cpp: the SHA extensions with SSE4.1/SSSE3.
void SHA1BlocksShaNi(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
void Sha256CompressShaNi(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
// sha2/sha512_avx2.cpp: AVX2 message schedule, BMI2 rounds.
void Sha512CompressAvx2(std::uint64_t* state, const std::uint8_t* data, std::size_t blocks);
// ripemd/ripemd_bmi.cpp: the RIPEMD steps built with BMI1/BMI2.
void Ripemd128CompressBmi(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
void Ripemd160CompressBmi(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
// blake3/blake3_sse41.cpp, blake3_avx2.cpp, blake3_avx512.cpp: 4, 8 and 16 inputs at once.
void Blake3HashManySse41(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                         const std::uint32_t* key, std::uint64_t counter, bool increment_counter, std::uint8_t flags,
                         std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out);
void Blake3HashManyAvx2(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                        const std::uint32_t* key, std::uint64_t counter, bool increment_counter, std::uint8_t flags,
                        std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out);
void Blake3HashManyAvx512(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                          const std::uint32_t* key, std::uint64_t counter, bool increment_counter, std::uint8_t flags,
                          std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out);
#endif

// Shared by the carry-less multiply paths: x^N mod P for the reflected CRC-32
// polynomial, in the bit-reflected, one-bit-shifted form those instructions want.
// Used only to initialise constexpr values, so the compiler evaluates it (constexpr
// rather than consteval: clang 14 rejects a consteval call with a template argument).
constexpr std::uint64_t CRC32FoldConstant(unsigned n) {
  std::uint64_t r = 1;  // polynomial 1, normal bit order, degree below 32
  for (unsigned i = 0; i < n; ++i) {
    r <<= 1;
    if (r & 0x100000000ull) r ^= 0x104C11DB7ull;
  }
  std::uint64_t reflected = 0;
  for (int b = 0; b < 32; ++b)
    if (r & (1ull << b)) reflected |= 1ull << (31 - b);
  return reflected << 1;
}
