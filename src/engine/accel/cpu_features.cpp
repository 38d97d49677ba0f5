/*
 * Probes the x86 feature bits with CPUID, applies the environment mask and caches both results for
 * the life of the process. A vector feature counts as present only if the operating system also
 * saves its registers. On other processors every flag stays false.
 */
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
// xgetbv faults unless the operating system has enabled XSAVE, so Probe tests that bit before
// calling this.
unsigned long long ReadXcr0() {
  unsigned lo = 0, hi = 0;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (static_cast<unsigned long long>(hi) << 32) | lo;
}
#endif

CpuFeatureFlags Probe() {
  CpuFeatureFlags f;
#ifdef DIGESTOR_X86
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
  f.ssse3 = c & (1u << 9);
  f.sse41 = c & (1u << 19);
  f.pclmul = c & (1u << 1);
  const bool os_xsave = c & (1u << 27);
  const bool avx_bit = c & (1u << 28);
  const unsigned long long xcr0 = os_xsave ? ReadXcr0() : 0;
  // 0x6 covers the SSE and YMM state; 0xE6 adds the three AVX-512 parts. All the bits must be set.
  const bool ymm_state = (xcr0 & 0x6) == 0x6;
  const bool zmm_state = (xcr0 & 0xE6) == 0xE6;
  f.avx = avx_bit && ymm_state;
  unsigned max_leaf = __get_cpuid_max(0, nullptr);
  // __cpuid_count does not check the leaf itself, hence the test.
  if (max_leaf >= 7) {
    __cpuid_count(7, 0, a, b, c, d);
    f.avx2 = f.avx && (b & (1u << 5));
    f.bmi1 = b & (1u << 3);
    f.bmi2 = b & (1u << 8);
    f.sha = (b & (1u << 29)) && f.sse41 && f.ssse3;
    const bool avx512f = b & (1u << 16), avx512_bw = b & (1u << 30), avx512_vl = b & (1u << 31);
    f.avx512 = zmm_state && avx512f && avx512_bw && avx512_vl;
    f.vpclmul = f.avx2 && (c & (1u << 10));
  }
#endif
  return f;
}

}  // namespace

CpuFeatureFlags ApplyCpuMask(CpuFeatureFlags f, const std::string& mask, std::string* unknown) {
  if (mask == "all") return CpuFeatureFlags{};
  std::size_t start = 0;
  // For "avx,bmi2", size 8, start goes 0, 4, 9 and the loop ends. Empty items are accepted
  // silently, while "all" inside a list counts as unknown.
  while (start <= mask.size()) {
    std::size_t end = mask.find(',', start);
    if (end == std::string::npos) end = mask.size();
    const std::string name = mask.substr(start, end - start);
    bool known = name.empty();
    for (const CpuFeatureName& feature : kCpuFeatureNames)
      if (name == feature.name) f.*feature.flag = false, known = true;
    if (!known && unknown) *unknown += (unknown->empty() ? "" : ",") + name;
    start = end + 1;
  }
  // Dependent features go with the ones they need.
  if (!f.ssse3 || !f.sse41) f.sha = false;
  // The order matters, as each line relies on the one before: masking avx clears avx2, which then
  // clears avx512 and vpclmul.
  if (!f.avx) f.avx2 = false;
  if (!f.avx2) f.avx512 = false, f.vpclmul = false;
  if (!f.pclmul) f.vpclmul = false;
  return f;
}

std::string CpuFeatureList(const CpuFeatureFlags& f) {
  std::string list;
  for (const CpuFeatureName& feature : kCpuFeatureNames) {
    if (!(f.*feature.flag)) continue;
    if (!list.empty()) list += ' ';
    list += feature.name;
  }
  return list;
}

const CpuFeatureFlags& RawCpuFeatures() {
  static const CpuFeatureFlags f = Probe();
  return f;
}

const CpuFeatureFlags& CpuFeatures() {
  // The mask is read once, so later changes to the variable have no effect. An empty value acts
  // like an unset one.
  static const CpuFeatureFlags f = [] {
    const char* mask = std::getenv("DIGESTOR_CPU_MASK");
    if (!mask || !*mask) return RawCpuFeatures();
    std::string unknown;
    const CpuFeatureFlags masked = ApplyCpuMask(RawCpuFeatures(), mask, &unknown);
    if (!unknown.empty())
      std::fprintf(stderr, "DIGESTOR_CPU_MASK: unknown feature names ignored: %s\n", unknown.c_str());
    return masked;
  }();
  return f;
}
