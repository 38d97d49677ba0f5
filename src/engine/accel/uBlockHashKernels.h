// The compression functions of the block hashes, one per code path, for the algorithm
// classes and for the tests that hold every accelerated path against the portable one.
// Each function compresses Blocks whole blocks of Data into State (the chaining words),
// with no alignment requirement on Data.
//
// Files compiled with extra instruction-set flags include only this header, the
// intrinsics and code of their own kept in an anonymous namespace (uRipemdCompress.h),
// so no inline function of another header can leak into the rest of the program in an
// instruction set the processor may lack.
#pragma once

#include "uCpuFeatures.h"

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define DIGESTOR_BLOCKHASH_X86 1
#else
#define DIGESTOR_BLOCKHASH_X86 0
#endif

using TSha256Compress = void (*)(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
using TSha512Compress = void (*)(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks);
using TRipemdCompress = void (*)(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);

void Sha256CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Sha512CompressPortable(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Ripemd128CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Ripemd160CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);

#if DIGESTOR_BLOCKHASH_X86
// accel/sha256_shani.cpp: SHA-NI with SSE4.1/SSSE3.
void Sha256CompressShaNi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
// accel/sha512_avx2.cpp: AVX2 message schedule, BMI2 rounds.
void Sha512CompressAvx2(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks);
// accel/ripemd_bmi.cpp: the RIPEMD steps built with BMI1/BMI2.
void Ripemd128CompressBmi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
void Ripemd160CompressBmi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);
inline constexpr unsigned Sha256KernelCount = 2;
inline constexpr unsigned Sha512KernelCount = 2;
inline constexpr unsigned RipemdKernelCount = 2;
#else
inline constexpr unsigned Sha256KernelCount = 1;
inline constexpr unsigned Sha512KernelCount = 1;
inline constexpr unsigned RipemdKernelCount = 1;
#endif

// Fastest first, portable last (SelectKernel of uCpuFeatures.h picks from these).
extern const TKernel<TSha256Compress> Sha256Kernels[Sha256KernelCount];
extern const TKernel<TSha512Compress> Sha512Kernels[Sha512KernelCount];
extern const TKernel<TRipemdCompress> Ripemd128Kernels[RipemdKernelCount];
extern const TKernel<TRipemdCompress> Ripemd160Kernels[RipemdKernelCount];
