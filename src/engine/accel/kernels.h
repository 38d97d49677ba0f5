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
using CRC32Function = std::uint32_t (*)(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
// A compression function: runs Blocks whole blocks of Data (any alignment) into the
// chaining words in State.
using BlockFunction32 = void (*)(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
using BlockFunction64 = void (*)(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks);
// MD2's block function: Blocks 16-byte blocks of Data into its 16 state bytes and its
// 16 checksum bytes.
using Md2BlockFunction = void (*)(std::uint8_t* State, std::uint8_t* Checksum, const std::uint8_t* Data,
                                  std::size_t Blocks);

// BLAKE3: Count inputs of Blocks whole 64-byte blocks each, every one started from Key;
// input I runs at counter Counter (+ I when IncrementCounter), its first block adds
// FlagsStart and its last FlagsEnd to Flags. The Count chaining values go to Out, 32
// little-endian bytes each.
using Blake3HashMany = void (*)(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                                const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter,
                                std::uint8_t Flags, std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out);

// BLAKE3's initial values (SHA-256's) and the message word order of its seven rounds,
// for the portable code and the lanes of the accelerated units alike.
inline constexpr std::uint32_t Blake3IV[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
inline constexpr std::uint8_t Blake3Schedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1}, {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4}, {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13}};

std::uint32_t CRC32Portable(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
void Md2CompressPortable(std::uint8_t* State, std::uint8_t* Checksum, const std::uint8_t* Data, std::size_t Blocks);
void Md4CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Md5CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void SHA1BlocksPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Sha256CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Sha512CompressPortable(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Ripemd128CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Ripemd160CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Blake3HashManyPortable(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                            const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                            std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out);

#if DIGESTOR_X86_KERNELS
// crc32/crc32_pclmul.cpp, crc32/crc32_vpclmul.cpp: carry-less multiply folding.
std::uint32_t CRC32Pclmul(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
std::uint32_t CRC32Vpclmul(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
// sha1/sha1_shani.cpp, sha2/sha256_shani.cpp: the SHA extensions with SSE4.1/SSSE3.
void SHA1BlocksShaNi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Sha256CompressShaNi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
// sha2/sha512_avx2.cpp: AVX2 message schedule, BMI2 rounds.
void Sha512CompressAvx2(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks);
// ripemd/ripemd_bmi.cpp: the RIPEMD steps built with BMI1/BMI2.
void Ripemd128CompressBmi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Ripemd160CompressBmi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
// blake3/blake3_sse41.cpp, blake3_avx2.cpp, blake3_avx512.cpp: 4, 8 and 16 inputs at once.
void Blake3HashManySse41(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                         const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                         std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out);
void Blake3HashManyAvx2(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                        const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                        std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out);
void Blake3HashManyAvx512(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                          const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                          std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out);
#endif

// Shared by the carry-less multiply paths: x^N mod P for the reflected CRC-32
// polynomial, in the bit-reflected, one-bit-shifted form those instructions want.
// Used only to initialise constexpr values, so the compiler evaluates it (constexpr
// rather than consteval: clang 14 rejects a consteval call with a template argument).
constexpr std::uint64_t CRC32FoldConstant(unsigned N) {
  std::uint64_t R = 1;  // polynomial 1, normal bit order, degree below 32
  for (unsigned I = 0; I < N; ++I) {
    R <<= 1;
    if (R & 0x100000000ull) R ^= 0x104C11DB7ull;
  }
  std::uint64_t Reflected = 0;
  for (int B = 0; B < 32; ++B)
    if (R & (1ull << B)) Reflected |= 1ull << (31 - B);
  return Reflected << 1;
}
