// CPU features probed once at run time, so one binary runs on any x86-64 and takes the
// fastest code path the processor (and the operating system) supports.
//
// The environment variable DIGESTOR_CPU_MASK switches features off for testing and
// comparison: "all", or a comma-separated list of the names in CpuFeatureNames (ssse3,
// sse41, shani, pclmul, vpclmul, avx, avx2, avx512, bmi1, bmi2). Every accelerated path
// then falls back to the next one down, ending at the portable code. The kernel tables
// name their accelerated entries with the same words (kernel_table.h).
#pragma once

#include <string>

struct CpuFeatureFlags {
  bool ssse3 = false;
  bool sse41 = false;
  bool sha = false;      // SHA-NI (SHA-1 and SHA-256 instructions)
  bool pclmul = false;   // carry-less multiply, 128-bit
  bool vpclmul = false;  // carry-less multiply on 256/512-bit vectors
  bool avx = false;      // with OS support for the YMM state
  bool avx2 = false;
  bool avx512 = false;  // F + VL + BW with OS support for the ZMM state
  bool bmi1 = false;
  bool bmi2 = false;
};

// The one spelling of each feature, for the mask, reports and kernel names.
struct CpuFeatureName {
  const char* name;
  bool CpuFeatureFlags::*flag;
};
inline constexpr CpuFeatureName kCpuFeatureNames[] = {
    {"ssse3", &CpuFeatureFlags::ssse3},   {"sse41", &CpuFeatureFlags::sse41},     {"shani", &CpuFeatureFlags::sha},
    {"pclmul", &CpuFeatureFlags::pclmul}, {"vpclmul", &CpuFeatureFlags::vpclmul}, {"avx", &CpuFeatureFlags::avx},
    {"avx2", &CpuFeatureFlags::avx2},     {"avx512", &CpuFeatureFlags::avx512},   {"bmi1", &CpuFeatureFlags::bmi1},
    {"bmi2", &CpuFeatureFlags::bmi2},
};

// The probed features minus those masked by DIGESTOR_CPU_MASK; computed on first use.
const CpuFeatureFlags& CpuFeatures();
// What the processor offers, ignoring the mask (for reports).
const CpuFeatureFlags& RawCpuFeatures();

// Features minus those named in a DIGESTOR_CPU_MASK value, with the features that depend
// on a masked one masked too. Unknown names are listed in Unknown (comma-separated) so
// that a misspelt mask is reported instead of silently testing the accelerated paths.
CpuFeatureFlags ApplyCpuMask(CpuFeatureFlags features, const std::string& mask, std::string* unknown = nullptr);
// The names of the features that are on, separated by blanks; empty when none is.
std::string CpuFeatureList(const CpuFeatureFlags& features);
