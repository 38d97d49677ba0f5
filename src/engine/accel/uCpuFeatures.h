// CPU features probed once at run time, so one binary runs on any x86-64 and takes the
// fastest code path the processor (and the operating system) supports.
//
// The environment variable DIGESTOR_CPU_MASK switches features off for testing and
// comparison: a comma-separated list of feature names (sse41, ssse3, sha, pclmul,
// vpclmul, avx, avx2, avx512, bmi2) or "all". Every accelerated path then falls back
// to the next one down, ending at the portable code.
#pragma once

struct TCpuFeatures {
  bool SSSE3 = false;
  bool SSE41 = false;
  bool SHA = false;      // SHA-NI (SHA-1 and SHA-256 instructions)
  bool PCLMUL = false;   // carry-less multiply, 128-bit
  bool VPCLMUL = false;  // carry-less multiply on 256/512-bit vectors
  bool AVX = false;      // with OS support for the YMM state
  bool AVX2 = false;
  bool AVX512 = false;   // F + VL + BW with OS support for the ZMM state
  bool BMI2 = false;
};

// The probed features minus those masked by DIGESTOR_CPU_MASK; computed on first use.
const TCpuFeatures& CpuFeatures();
// What the processor offers, ignoring the mask (for reports).
const TCpuFeatures& RawCpuFeatures();

// A code path of one algorithm: a name for reports and tests, the function, and
// whether this machine may run it.
template <typename TFunction>
struct TKernel {
  const char* Name;
  TFunction Function;
  bool (*Available)();
};

// The first available kernel of a list ordered from fastest to portable.
template <typename TFunction, unsigned N>
TFunction SelectKernel(const TKernel<TFunction> (&Kernels)[N]) {
  for (const auto& K : Kernels)
    if (K.Available()) return K.Function;
  return Kernels[N - 1].Function;
}

inline bool AlwaysAvailable() { return true; }
