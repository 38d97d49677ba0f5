#include "cpu_features.h"

#include <cstdio>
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
  const unsigned long long Xcr0 = OsXsave ? ReadXcr0() : 0;
  const bool YmmState = (Xcr0 & 0x6) == 0x6;
  const bool ZmmState = (Xcr0 & 0xE6) == 0xE6;
  F.AVX = AvxBit && YmmState;
  unsigned MaxLeaf = __get_cpuid_max(0, nullptr);
  if (MaxLeaf >= 7) {
    __cpuid_count(7, 0, A, B, C, D);
    F.AVX2 = F.AVX && (B & (1u << 5));
    F.BMI1 = B & (1u << 3);
    F.BMI2 = B & (1u << 8);
    F.SHA = (B & (1u << 29)) && F.SSE41 && F.SSSE3;
    const bool Avx512F = B & (1u << 16), Avx512BW = B & (1u << 30), Avx512VL = B & (1u << 31);
    F.AVX512 = ZmmState && Avx512F && Avx512BW && Avx512VL;
    F.VPCLMUL = F.AVX2 && (C & (1u << 10));
  }
#endif
  return F;
}

}  // namespace

TCpuFeatures ApplyCpuMask(TCpuFeatures F, const std::string& Mask, std::string* Unknown) {
  if (Mask == "all") return TCpuFeatures{};
  std::size_t Start = 0;
  while (Start <= Mask.size()) {
    std::size_t End = Mask.find(',', Start);
    if (End == std::string::npos) End = Mask.size();
    const std::string Name = Mask.substr(Start, End - Start);
    bool Known = Name.empty();
    for (const CpuFeatureName& Feature : CpuFeatureNames)
      if (Name == Feature.Name) F.*Feature.Flag = false, Known = true;
    if (!Known && Unknown) *Unknown += (Unknown->empty() ? "" : ",") + Name;
    Start = End + 1;
  }
  // Dependent features go with the ones they need.
  if (!F.SSSE3 || !F.SSE41) F.SHA = false;
  if (!F.AVX) F.AVX2 = false;
  if (!F.AVX2) F.AVX512 = false, F.VPCLMUL = false;
  if (!F.PCLMUL) F.VPCLMUL = false;
  return F;
}

std::string CpuFeatureList(const TCpuFeatures& F) {
  std::string List;
  for (const CpuFeatureName& Feature : CpuFeatureNames) {
    if (!(F.*Feature.Flag)) continue;
    if (!List.empty()) List += ' ';
    List += Feature.Name;
  }
  return List;
}

const TCpuFeatures& RawCpuFeatures() {
  static const TCpuFeatures F = Probe();
  return F;
}

const TCpuFeatures& CpuFeatures() {
  static const TCpuFeatures F = [] {
    const char* Mask = std::getenv("DIGESTOR_CPU_MASK");
    if (!Mask || !*Mask) return RawCpuFeatures();
    std::string Unknown;
    const TCpuFeatures Masked = ApplyCpuMask(RawCpuFeatures(), Mask, &Unknown);
    if (!Unknown.empty())
      std::fprintf(stderr, "DIGESTOR_CPU_MASK: unknown feature names ignored: %s\n", Unknown.c_str());
    return Masked;
  }();
  return F;
}
