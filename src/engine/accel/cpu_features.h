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

struct TCpuFeatures {
  bool SSSE3 = false;
  bool SSE41 = false;
  bool SHA = false;      // SHA-NI (SHA-1 and SHA-256 instructions)
  bool PCLMUL = false;   // carry-less multiply, 128-bit
  bool VPCLMUL = false;  // carry-less multiply on 256/512-bit vectors
  bool AVX = false;      // with OS support for the YMM state
  bool AVX2 = false;
  bool AVX512 = false;  // F + VL + BW with OS support for the ZMM state
  bool BMI1 = false;
  bool BMI2 = false;
};

// The one spelling of each feature, for the mask, reports and kernel names.
struct CpuFeatureName {
  const char* Name;
  bool TCpuFeatures::*Flag;
};
inline constexpr CpuFeatureName kCpuFeatureNames[] = {
    {"ssse3", &TCpuFeatures::SSSE3},   {"sse41", &TCpuFeatures::SSE41},     {"shani", &TCpuFeatures::SHA},
    {"pclmul", &TCpuFeatures::PCLMUL}, {"vpclmul", &TCpuFeatures::VPCLMUL}, {"avx", &TCpuFeatures::AVX},
    {"avx2", &TCpuFeatures::AVX2},     {"avx512", &TCpuFeatures::AVX512},   {"bmi1", &TCpuFeatures::BMI1},
    {"bmi2", &TCpuFeatures::BMI2},
};

// The probed features minus those masked by DIGESTOR_CPU_MASK; computed on first use.
const TCpuFeatures& CpuFeatures();
// What the processor offers, ignoring the mask (for reports).
const TCpuFeatures& RawCpuFeatures();

// Features minus those named in a DIGESTOR_CPU_MASK value, with the features that depend
// on a masked one masked too. Unknown names are listed in Unknown (comma-separated) so
// that a misspelt mask is reported instead of silently testing the accelerated paths.
TCpuFeatures ApplyCpuMask(TCpuFeatures features, const std::string& mask, std::string* unknown = nullptr);
// The names of the features that are on, separated by blanks; empty when none is.
std::string CpuFeatureList(const TCpuFeatures& features);
