// Every code path of the CRC-32, MD2/MD4/MD5 and SHA-1 routines, fastest first and
// the portable one last, so that tests and benchmarks can run each path this machine
// supports side by side in one process. The digestors pick the first available one.
#pragma once

#include "uCpuFeatures.h"

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define DIGESTOR_MD_ACCEL 1
inline constexpr unsigned CRC32KernelCount = 3;  // vpclmul, pclmul, portable
inline constexpr unsigned SHA1KernelCount = 2;   // SHA-NI, portable
#else
inline constexpr unsigned CRC32KernelCount = 1;
inline constexpr unsigned SHA1KernelCount = 1;
#endif

// CRC-32 over the working (not inverted) register: returns the register after Count bytes.
using TCRC32Function = std::uint32_t (*)(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
extern const TKernel<TCRC32Function> CRC32Kernels[CRC32KernelCount];

// SHA-1 compression of Blocks whole 64-byte blocks into the five state words.
using TSHA1BlockFunction = void (*)(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
extern const TKernel<TSHA1BlockFunction> SHA1Kernels[SHA1KernelCount];

// The MD2, MD4 and MD5 block functions have one (portable) path each; they are
// reached through TMDHashContext::Transform (uMDHash.h).

std::uint32_t CRC32Portable(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
void SHA1BlocksPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
#ifdef DIGESTOR_MD_ACCEL
// Accelerated entry points, only to be called when their kernel says it is available.
std::uint32_t CRC32Pclmul(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
std::uint32_t CRC32Vpclmul(std::uint32_t Register, const std::uint8_t* Data, std::size_t Count);
void SHA1BlocksShaNi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
#endif

// Shared by the carry-less multiply paths: x^N mod P for the reflected CRC-32
// polynomial, in the bit-reflected, one-bit-shifted form those instructions want.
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
