/*
 * Asks the processor through CPUID which instruction sets it has and keeps a vector feature only
 * if the operating system also saves its registers. The raw result is computed once and cached; a
 * second cached copy has the features named in the environment variable removed. Both are built on
 * first call, so changing the variable afterwards has no effect.
 */
#include "uCpuFeatures.h"

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define DIGESTOR_X86 1
#endif

namespace {

#ifdef DIGESTOR_X86
unsigned long long ReadXcr0() {
  unsigned Lo = 0, Hi = 0;
  __asm__ volatile("xgetbv" : "=a"(Lo), "=d"(Hi) : "c"(0));
  return (static_cast<unsigned long long>(Hi) << 32) | Lo;
}
#endif

TCpuFeatures Probe() {
  TCpuFeatures F;
#ifdef DIGESTOR_X86
  unsigned A = 0, B = 0, C = 0, D = 0;
  if (!__get_cpuid(1, &A, &B, &C, &D)) return F;
  F.SSSE3 = C & (1u << 9);
  F.SSE41 = C & (1u << 19);
  F.PCLMUL = C & (1u << 1);
  const bool OsXsave = C & (1u << 27);
  const bool AvxBit = C & (1u << 28);
  // XGETBV raises an invalid-opcode fault unless the OS has enabled XSAVE, so the OSXSAVE bit must
  // be tested first; zero then rules out AVX and AVX-512.
  const unsigned long long Xcr0 = OsXsave ? ReadXcr0() : 0;
  const bool YmmState = (Xcr0 & 0x6) == 0x6;
  const bool ZmmState = (Xcr0 & 0xE6) == 0xE6;
  F.AVX = AvxBit && YmmState;
  unsigned MaxLeaf = __get_cpuid_max(0, nullptr);
  if (MaxLeaf >= 7) {
    __cpuid_count(7, 0, A, B, C, D);
    F.AVX2 = F.AVX && (B & (1u << 5));
    F.BMI2 = B & (1u << 8);
    F.SHA = (B & (1u << 29)) && F.SSE41 && F.SSSE3;
    const bool Avx512F = B & (1u << 16), Avx512BW = B & (1u << 30), Avx512VL = B & (1u << 31);
    F.AVX512 = ZmmState && Avx512F && Avx512BW && Avx512VL;
    F.VPCLMUL = F.AVX2 && (C & (1u << 10));
  }
#endif
  return F;
}

// Compares whole comma-separated items, case-sensitively and without trimming blanks, so "avx2"
// does not mask "avx". For "sha,avx2" the items start at 0 and 4; Start then becomes 9, past size
// 8, and the loop ends.
bool Masked(const std::string& List, const char* Name) {
  if (List == "all") return true;
  size_t Start = 0;
  while (Start <= List.size()) {
    size_t End = List.find(',', Start);
    if (End == std::string::npos) End = List.size();
    if (List.compare(Start, End - Start, Name) == 0) return true;
    Start = End + 1;
  }
  return false;
}

TCpuFeatures ApplyMask(TCpuFeatures F) {
  const char* Env = std::getenv("DIGESTOR_CPU_MASK");
  if (!Env || !*Env) return F;
  const std::string List(Env);
  if (Masked(List, "ssse3")) F.SSSE3 = false;
  if (Masked(List, "sse41")) F.SSE41 = false;
  if (Masked(List, "sha")) F.SHA = false;
  if (Masked(List, "pclmul")) F.PCLMUL = false;
  if (Masked(List, "vpclmul")) F.VPCLMUL = false;
  if (Masked(List, "avx")) F.AVX = false;
  if (Masked(List, "avx2")) F.AVX2 = false;
  if (Masked(List, "avx512")) F.AVX512 = false;
  if (Masked(List, "bmi2")) F.BMI2 = false;
  // Dependent features go with the ones they need.
  if (!F.SSSE3 || !F.SSE41) F.SHA = false;
  // Order matters: masking only "avx" clears AVX2 here, which the next line needs to clear AVX512
  // and VPCLMUL.
  if (!F.AVX) F.AVX2 = false;
  if (!F.AVX2) F.AVX512 = false, F.VPCLMUL = false;
  if (!F.PCLMUL) F.VPCLMUL = false;
  return F;
}

}  // namespace

const TCpuFeatures& RawCpuFeatures() {
  static const TCpuFeatures F = Probe();
  return F;
}

const TCpuFeatures& CpuFeatures() {
  static const TCpuFeatures F = ApplyMask(RawCpuFeatures());
  return F;
}
