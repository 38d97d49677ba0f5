// SHA-512 with the message schedule on AVX2 and the rounds in scalar registers (BMI2
// rotates).
//
// Blocks go in pairs: every 256-bit register holds two schedule words of the first
// block in its low half and the same two words of the second block in its high half,
// so one vector step extends both schedules. The schedule leaves word + constant in a
// stack area, from which the rounds read them as plain memory operands.
//
// The rounds are bound by the integer units (the rotates share two of them), so the
// vector work has to ride along in the issue slots the rounds leave free: the schedule
// of the next pair is computed while the current pair's rounds run, one vector step
// every four rounds. The rounds run as short loops rather than written out eighty
// times: fully unrolled, the code no longer fits the decoded-instruction cache and the
// processor spends its time decoding (measured: about a third slower).
//
// Compiled with -mavx2 -mbmi2; called only when the CPU probe allows it.
#include "kernels.h"
#include "sha2_constants.h"

#include <immintrin.h>

#if defined(__GNUC__) && !defined(__clang__)
// GCC's second scheduling pass moves the rounds' loads away from their additions and
// spends registers on it; on out-of-order processors the order as written is faster
// (measured: 3 to 4 %).
#pragma GCC optimize("no-schedule-insns2")
#endif

namespace {

// The round constants, each pair twice: both halves of a vector get the same pair.
struct PairedConstants {
  alignas(32) std::uint64_t k[160];
};
constexpr PairedConstants MakePairedConstants() {
  PairedConstants p{};
  for (int i = 0; i < 40; ++i) {
    p.k[4 * i] = p.k[4 * i + 2] = kSha512K[2 * i];
    p.k[4 * i + 1] = p.k[4 * i + 3] = kSha512K[2 * i + 1];
  }
  return p;
}
constexpr PairedConstants kPaired = MakePairedConstants();
constexpr const std::uint64_t* kPairedK = kPaired.k;

inline std::uint64_t Ror(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }
inline std::uint64_t BigSigma0(std::uint64_t x) { return Ror(x, 28) ^ Ror(x, 34) ^ Ror(x, 39); }
inline std::uint64_t BigSigma1(std::uint64_t x) { return Ror(x, 14) ^ Ror(x, 18) ^ Ror(x, 41); }

// AVX2 has no 64-bit rotate: each rotation is two shifts.
inline __m256i SmallSigma0(__m256i x) {
  const __m256i a = _mm256_xor_si256(_mm256_srli_epi64(x, 1), _mm256_slli_epi64(x, 63));
  const __m256i b =
      _mm256_xor_si256(_mm256_xor_si256(_mm256_srli_epi64(x, 8), _mm256_slli_epi64(x, 56)), _mm256_srli_epi64(x, 7));
  return _mm256_xor_si256(a, b);
}

inline __m256i SmallSigma1(__m256i x) {
  const __m256i a = _mm256_xor_si256(_mm256_srli_epi64(x, 19), _mm256_slli_epi64(x, 45));
  const __m256i b = _mm256_xor_si256(_mm256_srli_epi64(x, 61), _mm256_slli_epi64(x, 3));
  return _mm256_xor_si256(_mm256_xor_si256(a, b), _mm256_srli_epi64(x, 6));
}

// Word + constant of one pair: 40 entries of 32 bytes, entry P holding words 2P and
// 2P + 1 of the first block, then the same words of the second block.
struct PairSchedule {
  alignas(32) std::uint64_t wk[160];
};

// Loads the first sixteen words of both blocks into the ring X (entry P in X[P]) and
// stores their entries.
inline void StartSchedule(__m256i (&x)[8], PairSchedule& out, const std::uint8_t* first, const std::uint8_t* second) {
  const __m256i byte_swap = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1,
                                             0, 15, 14, 13, 12, 11, 10, 9, 8);
  for (int i = 0; i < 8; ++i) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 16 * i));
    x[i] = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1), byte_swap);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out.wk + 4 * i),
                       _mm256_add_epi64(x[i], _mm256_load_si256(reinterpret_cast<const __m256i*>(kPairedK + 4 * i))));
  }
}

// One schedule step. X is the ring of the last eight entries' words: X[J] holds entry
// P - 8 before the step and entry P after it, P being the entry that Out + 4 * J and
// Constants + 4 * J stand for (a multiple of 8 plus J).
template <int J>
__attribute__((always_inline)) inline void Schedule(__m256i (&x)[8], std::uint64_t* out,
                                                    const std::uint64_t* constants) {
  __m256i& old = x[J];
  const __m256i w15 = _mm256_alignr_epi8(x[(J + 1) % 8], old, 8);            // words t-15, t-14
  const __m256i w7 = _mm256_alignr_epi8(x[(J + 5) % 8], x[(J + 4) % 8], 8);  // words t-7, t-6
  old = _mm256_add_epi64(_mm256_add_epi64(old, SmallSigma0(w15)), _mm256_add_epi64(w7, SmallSigma1(x[(J + 7) % 8])));
  _mm256_store_si256(reinterpret_cast<__m256i*>(out + 4 * J),
                     _mm256_add_epi64(old, _mm256_load_si256(reinterpret_cast<const __m256i*>(constants + 4 * J))));
}

// The steps from FirstStep (a multiple of 8; step S makes entry 8 + S) to the end.
inline void FinishSchedule(__m256i (&x)[8], PairSchedule& out, int first_step) {
#pragma GCC unroll 1
  for (int s = first_step; s < 32; s += 8) {
    std::uint64_t* o = out.wk + 4 * (8 + s);
    const std::uint64_t* k = kPairedK + 4 * (8 + s);
    Schedule<0>(x, o, k);
    Schedule<1>(x, o, k);
    Schedule<2>(x, o, k);
    Schedule<3>(x, o, k);
    Schedule<4>(x, o, k);
    Schedule<5>(x, o, k);
    Schedule<6>(x, o, k);
    Schedule<7>(x, o, k);
  }
}

// Where round T of a stretch finds word + constant (In points at the stretch, in the
// block's half of the entries).
constexpr int Slot(int t) { return 4 * (t / 2) + t % 2; }

}  // namespace

// One round, the working variables rotating by naming. The majority is written so that
// its a ^ b is the next round's b ^ c.
#define SHA512_ROUND(a, b, c, d, e, f, g, h, T)    \
  do {                                             \
    h += In[Slot(T)];                              \
    h += g ^ (e & (f ^ g));                        \
    h += BigSigma1(e);                             \
    d += h;                                        \
    h += BigSigma0(a) + (b ^ ((a ^ b) & (b ^ c))); \
  } while (0)

#define SHA512_STEP(J)                                       \
  do {                                                       \
    if constexpr (Scheduled) Schedule<J>(X, Out, Constants); \
  } while (0)

// Thirty-two rounds with eight steps of the next pair's schedule.
#define SHA512_THIRTYTWO                    \
  SHA512_STEP(0);                           \
  SHA512_ROUND(a, b, c, d, e, f, g, h, 0);  \
  SHA512_ROUND(h, a, b, c, d, e, f, g, 1);  \
  SHA512_ROUND(g, h, a, b, c, d, e, f, 2);  \
  SHA512_ROUND(f, g, h, a, b, c, d, e, 3);  \
  SHA512_STEP(1);                           \
  SHA512_ROUND(e, f, g, h, a, b, c, d, 4);  \
  SHA512_ROUND(d, e, f, g, h, a, b, c, 5);  \
  SHA512_ROUND(c, d, e, f, g, h, a, b, 6);  \
  SHA512_ROUND(b, c, d, e, f, g, h, a, 7);  \
  SHA512_STEP(2);                           \
  SHA512_ROUND(a, b, c, d, e, f, g, h, 8);  \
  SHA512_ROUND(h, a, b, c, d, e, f, g, 9);  \
  SHA512_ROUND(g, h, a, b, c, d, e, f, 10); \
  SHA512_ROUND(f, g, h, a, b, c, d, e, 11); \
  SHA512_STEP(3);                           \
  SHA512_ROUND(e, f, g, h, a, b, c, d, 12); \
  SHA512_ROUND(d, e, f, g, h, a, b, c, 13); \
  SHA512_ROUND(c, d, e, f, g, h, a, b, 14); \
  SHA512_ROUND(b, c, d, e, f, g, h, a, 15); \
  SHA512_STEP(4);                           \
  SHA512_ROUND(a, b, c, d, e, f, g, h, 16); \
  SHA512_ROUND(h, a, b, c, d, e, f, g, 17); \
  SHA512_ROUND(g, h, a, b, c, d, e, f, 18); \
  SHA512_ROUND(f, g, h, a, b, c, d, e, 19); \
  SHA512_STEP(5);                           \
  SHA512_ROUND(e, f, g, h, a, b, c, d, 20); \
  SHA512_ROUND(d, e, f, g, h, a, b, c, 21); \
  SHA512_ROUND(c, d, e, f, g, h, a, b, 22); \
  SHA512_ROUND(b, c, d, e, f, g, h, a, 23); \
  SHA512_STEP(6);                           \
  SHA512_ROUND(a, b, c, d, e, f, g, h, 24); \
  SHA512_ROUND(h, a, b, c, d, e, f, g, 25); \
  SHA512_ROUND(g, h, a, b, c, d, e, f, 26); \
  SHA512_ROUND(f, g, h, a, b, c, d, e, 27); \
  SHA512_STEP(7);                           \
  SHA512_ROUND(e, f, g, h, a, b, c, d, 28); \
  SHA512_ROUND(d, e, f, g, h, a, b, c, 29); \
  SHA512_ROUND(c, d, e, f, g, h, a, b, 30); \
  SHA512_ROUND(b, c, d, e, f, g, h, a, 31);

#define SHA512_SIXTEEN                      \
  SHA512_ROUND(a, b, c, d, e, f, g, h, 0);  \
  SHA512_ROUND(h, a, b, c, d, e, f, g, 1);  \
  SHA512_ROUND(g, h, a, b, c, d, e, f, 2);  \
  SHA512_ROUND(f, g, h, a, b, c, d, e, 3);  \
  SHA512_ROUND(e, f, g, h, a, b, c, d, 4);  \
  SHA512_ROUND(d, e, f, g, h, a, b, c, 5);  \
  SHA512_ROUND(c, d, e, f, g, h, a, b, 6);  \
  SHA512_ROUND(b, c, d, e, f, g, h, a, 7);  \
  SHA512_ROUND(a, b, c, d, e, f, g, h, 8);  \
  SHA512_ROUND(h, a, b, c, d, e, f, g, 9);  \
  SHA512_ROUND(g, h, a, b, c, d, e, f, 10); \
  SHA512_ROUND(f, g, h, a, b, c, d, e, 11); \
  SHA512_ROUND(e, f, g, h, a, b, c, d, 12); \
  SHA512_ROUND(d, e, f, g, h, a, b, c, 13); \
  SHA512_ROUND(c, d, e, f, g, h, a, b, 14); \
  SHA512_ROUND(b, c, d, e, f, g, h, a, 15);

namespace {

// The rounds of one pair from Cur (both blocks, or only the first when Two is false).
// When Scheduled, the next pair's schedule in Next advances alongside: 16 steps during
// each block, or the whole rest after a lone block.
template <bool Two, bool Scheduled>
__attribute__((always_inline)) inline void PairRounds(std::uint64_t* state, const PairSchedule& cur, __m256i (&X)[8],
                                                      PairSchedule& next) {
  // The empty assembly statements hide values from the optimiser, so that it neither
  // forwards the stored vectors into the rounds by extracting lanes nor unrolls the
  // loops (both measured slower).
  const std::uint64_t* base = cur.wk;
  __asm__("" : "+r"(base));
  std::uint64_t* Out = next.wk + 32;
  const std::uint64_t* Constants = kPairedK + 32;
  int lanes = Two ? 4 : 2;
  __asm__("" : "+r"(lanes));
#pragma GCC unroll 1
  for (int lane = 0; lane < lanes; lane += 2) {
    std::uint64_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint64_t e = state[4], f = state[5], g = state[6], h = state[7];
    const std::uint64_t* In = base + lane;
    int stretches = 2;
    __asm__("" : "+r"(stretches));
#pragma GCC unroll 1
    for (int stretch = 0; stretch < stretches; ++stretch) {
      SHA512_THIRTYTWO;
      In += 64;
      if constexpr (Scheduled) {
        Out += 32;
        Constants += 32;
      }
    }
    SHA512_SIXTEEN;
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
  if constexpr (Scheduled && !Two) FinishSchedule(X, next, 16);
}

}  // namespace

#undef SHA512_SIXTEEN
#undef SHA512_THIRTYTWO
#undef SHA512_STEP
#undef SHA512_ROUND

void Sha512CompressAvx2(std::uint64_t* state, const std::uint8_t* data, std::size_t blocks) {
  if (blocks == 0) return;
  PairSchedule area[2];
  __m256i x[8];
  // A lone last block fills both halves of its pair; only its own rounds are run.
  const auto second = [](const std::uint8_t* p, std::size_t left) { return left >= 2 ? p + 128 : p; };
  StartSchedule(x, area[0], data, second(data, blocks));
  FinishSchedule(x, area[0], 0);
  int cur = 0;
  for (;;) {
    const std::size_t in_pair = blocks >= 2 ? 2 : 1;
    const std::uint8_t* next_data = data + 128 * in_pair;
    const std::size_t left = blocks - in_pair;
    PairSchedule& next = area[cur ^ 1];
    if (left == 0) {
      if (in_pair == 2)
        PairRounds<true, false>(state, area[cur], x, next);
      else
        PairRounds<false, false>(state, area[cur], x, next);
      break;
    }
    StartSchedule(x, next, next_data, second(next_data, left));
    if (in_pair == 2)
      PairRounds<true, true>(state, area[cur], x, next);
    else
      PairRounds<false, true>(state, area[cur], x, next);
    data = next_data;
    blocks = left;
    cur ^= 1;
  }
  // The areas held message-derived words; clear them before the stack is reused.
  const __m256i zero = _mm256_setzero_si256();
  for (int i = 0; i < 80; ++i) _mm256_store_si256(reinterpret_cast<__m256i*>(area[0].wk) + i, zero);
  __asm__ __volatile__("" : : "r"(area) : "memory");
}
