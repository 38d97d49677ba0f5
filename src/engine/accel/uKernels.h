// The code paths of the engine's block functions and of CRC-32: their function types and
// every entry point, the portable ones and the accelerated ones.
//
// This is the one header an accelerated unit (accel/*.cpp, compiled with its own
// instruction-set flags) includes besides the intrinsics. It declares functions and
// constant data only: an inline function of another header, compiled in such a unit,
// could be the copy the linker hands to the rest of the program, in an instruction set
// the processor may lack. Each accelerated function is called only through its kernel
// table (uKernelTable.h), after the run-time CPU probe allowed it.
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
using TCRC32Function = std::uint32_t (*)(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
// A compression function: runs Blocks whole blocks of Data (any alignment) into the
// chaining words in State.
using TBlockFunction32 = void (*)(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
using TBlockFunction64 = void (*)(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks);

// BLAKE3: Count inputs of Blocks whole 64-byte blocks each, every one started from Key;
// input I runs at counter Counter (+ I when IncrementCounter), its first block adds
// FlagsStart and its last FlagsEnd to Flags. The Count chaining values go to Out, 32
// little-endian bytes each.
using TBlake3HashMany = void (*)(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                                 const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter,
                                 std::uint8_t Flags, std::uint8_t FlagsStart, std::uint8_t FlagsEnd,
                                 std::uint8_t* Out);

std::uint32_t CRC32Portable(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
void SHA1BlocksPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Sha256CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Sha512CompressPortable(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Ripemd128CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Ripemd160CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Blake3HashManyPortable(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                            const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter,
                            std::uint8_t Flags, std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out);

#if DIGESTOR_X86_KERNELS
// accel/crc32_pclmul.cpp, accel/crc32_vpclmul.cpp: carry-less multiply folding.
std::uint32_t CRC32Pclmul(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
std::uint32_t CRC32Vpclmul(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
// accel/sha1_shani.cpp, accel/sha256_shani.cpp: the SHA extensions with SSE4.1/SSSE3.
void SHA1BlocksShaNi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Sha256CompressShaNi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
// accel/sha512_avx2.cpp: AVX2 message schedule, BMI2 rounds.
void Sha512CompressAvx2(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks);
// accel/ripemd_bmi.cpp: the RIPEMD steps built with BMI1/BMI2.
void Ripemd128CompressBmi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Ripemd160CompressBmi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
// accel/blake3_sse41.cpp, blake3_avx2.cpp, blake3_avx512.cpp: 4, 8 and 16 inputs at once.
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
