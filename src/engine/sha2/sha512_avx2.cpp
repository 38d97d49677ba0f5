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
  alignas(32) std::uint64_t K[160];
};
constexpr PairedConstants MakePairedConstants() {
  PairedConstants P{};
  for (int I = 0; I < 40; ++I) {
    P.K[4 * I] = P.K[4 * I + 2] = Sha512K[2 * I];
    P.K[4 * I + 1] = P.K[4 * I + 3] = Sha512K[2 * I + 1];
  }
  return P;
}
constexpr PairedConstants Paired = MakePairedConstants();
constexpr const std::uint64_t* PairedK = Paired.K;

inline std::uint64_t Ror(std::uint64_t X, int N) { return (X >> N) | (X << (64 - N)); }
inline std::uint64_t BigSigma0(std::uint64_t X) { return Ror(X, 28) ^ Ror(X, 34) ^ Ror(X, 39); }
inline std::uint64_t BigSigma1(std::uint64_t X) { return Ror(X, 14) ^ Ror(X, 18) ^ Ror(X, 41); }

// AVX2 has no 64-bit rotate: each rotation is two shifts.
inline __m256i SmallSigma0(__m256i X) {
  const __m256i A = _mm256_xor_si256(_mm256_srli_epi64(X, 1), _mm256_slli_epi64(X, 63));
  const __m256i B =
      _mm256_xor_si256(_mm256_xor_si256(_mm256_srli_epi64(X, 8), _mm256_slli_epi64(X, 56)), _mm256_srli_epi64(X, 7));
  return _mm256_xor_si256(A, B);
}

inline __m256i SmallSigma1(__m256i X) {
  const __m256i A = _mm256_xor_si256(_mm256_srli_epi64(X, 19), _mm256_slli_epi64(X, 45));
  const __m256i B = _mm256_xor_si256(_mm256_srli_epi64(X, 61), _mm256_slli_epi64(X, 3));
  return _mm256_xor_si256(_mm256_xor_si256(A, B), _mm256_srli_epi64(X, 6));
}

// Word + constant of one pair: 40 entries of 32 bytes, entry P holding words 2P and
// 2P + 1 of the first block, then the same words of the second block.
struct PairSchedule {
  alignas(32) std::uint64_t WK[160];
};

// Loads the first sixteen words of both blocks into the ring X (entry P in X[P]) and
// stores their entries.
inline void StartSchedule(__m256i (&X)[8], PairSchedule& Out, const std::uint8_t* First, const std::uint8_t* Second) {
  const __m256i ByteSwap = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1,
                                            0, 15, 14, 13, 12, 11, 10, 9, 8);
  for (int I = 0; I < 8; ++I) {
    const __m128i Lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(First + 16 * I));
    const __m128i Hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Second + 16 * I));
    X[I] = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(Lo), Hi, 1), ByteSwap);
    _mm256_store_si256(reinterpret_cast<__m256i*>(Out.WK + 4 * I),
                       _mm256_add_epi64(X[I], _mm256_load_si256(reinterpret_cast<const __m256i*>(PairedK + 4 * I))));
  }
}

// One schedule step. X is the ring of the last eight entries' words: X[J] holds entry
// P - 8 before the step and entry P after it, P being the entry that Out + 4 * J and
// Constants + 4 * J stand for (a multiple of 8 plus J).
template <int J>
__attribute__((always_inline)) inline void Schedule(__m256i (&X)[8], std::uint64_t* Out,
                                                    const std::uint64_t* Constants) {
  __m256i& Old = X[J];
  const __m256i W15 = _mm256_alignr_epi8(X[(J + 1) % 8], Old, 8);            // words t-15, t-14
  const __m256i W7 = _mm256_alignr_epi8(X[(J + 5) % 8], X[(J + 4) % 8], 8);  // words t-7, t-6
  Old = _mm256_add_epi64(_mm256_add_epi64(Old, SmallSigma0(W15)), _mm256_add_epi64(W7, SmallSigma1(X[(J + 7) % 8])));
  _mm256_store_si256(reinterpret_cast<__m256i*>(Out + 4 * J),
                     _mm256_add_epi64(Old, _mm256_load_si256(reinterpret_cast<const __m256i*>(Constants + 4 * J))));
}

// The steps from FirstStep (a multiple of 8; step S makes entry 8 + S) to the end.
inline void FinishSchedule(__m256i (&X)[8], PairSchedule& Out, int FirstStep) {
#pragma GCC unroll 1
  for (int S = FirstStep; S < 32; S += 8) {
    std::uint64_t* O = Out.WK + 4 * (8 + S);
    const std::uint64_t* K = PairedK + 4 * (8 + S);
    Schedule<0>(X, O, K);
    Schedule<1>(X, O, K);
    Schedule<2>(X, O, K);
    Schedule<3>(X, O, K);
    Schedule<4>(X, O, K);
    Schedule<5>(X, O, K);
    Schedule<6>(X, O, K);
    Schedule<7>(X, O, K);
  }
}

// Where round T of a stretch finds word + constant (In points at the stretch, in the
// block's half of the entries).
constexpr int Slot(int T) { return 4 * (T / 2) + T % 2; }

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
  SHA512_ROUND(A, B, C, D, E, F, G, H, 0);  \
  SHA512_ROUND(H, A, B, C, D, E, F, G, 1);  \
  SHA512_ROUND(G, H, A, B, C, D, E, F, 2);  \
  SHA512_ROUND(F, G, H, A, B, C, D, E, 3);  \
  SHA512_STEP(1);                           \
  SHA512_ROUND(E, F, G, H, A, B, C, D, 4);  \
  SHA512_ROUND(D, E, F, G, H, A, B, C, 5);  \
  SHA512_ROUND(C, D, E, F, G, H, A, B, 6);  \
  SHA512_ROUND(B, C, D, E, F, G, H, A, 7);  \
  SHA512_STEP(2);                           \
  SHA512_ROUND(A, B, C, D, E, F, G, H, 8);  \
  SHA512_ROUND(H, A, B, C, D, E, F, G, 9);  \
  SHA512_ROUND(G, H, A, B, C, D, E, F, 10); \
  SHA512_ROUND(F, G, H, A, B, C, D, E, 11); \
  SHA512_STEP(3);                           \
  SHA512_ROUND(E, F, G, H, A, B, C, D, 12); \
  SHA512_ROUND(D, E, F, G, H, A, B, C, 13); \
  SHA512_ROUND(C, D, E, F, G, H, A, B, 14); \
  SHA512_ROUND(B, C, D, E, F, G, H, A, 15); \
  SHA512_STEP(4);                           \
  SHA512_ROUND(A, B, C, D, E, F, G, H, 16); \
  SHA512_ROUND(H, A, B, C, D, E, F, G, 17); \
  SHA512_ROUND(G, H, A, B, C, D, E, F, 18); \
  SHA512_ROUND(F, G, H, A, B, C, D, E, 19); \
  SHA512_STEP(5);                           \
  SHA512_ROUND(E, F, G, H, A, B, C, D, 20); \
  SHA512_ROUND(D, E, F, G, H, A, B, C, 21); \
  SHA512_ROUND(C, D, E, F, G, H, A, B, 22); \
  SHA512_ROUND(B, C, D, E, F, G, H, A, 23); \
  SHA512_STEP(6);                           \
  SHA512_ROUND(A, B, C, D, E, F, G, H, 24); \
  SHA512_ROUND(H, A, B, C, D, E, F, G, 25); \
  SHA512_ROUND(G, H, A, B, C, D, E, F, 26); \
  SHA512_ROUND(F, G, H, A, B, C, D, E, 27); \
  SHA512_STEP(7);                           \
  SHA512_ROUND(E, F, G, H, A, B, C, D, 28); \
  SHA512_ROUND(D, E, F, G, H, A, B, C, 29); \
  SHA512_ROUND(C, D, E, F, G, H, A, B, 30); \
  SHA512_ROUND(B, C, D, E, F, G, H, A, 31);

#define SHA512_SIXTEEN                      \
  SHA512_ROUND(A, B, C, D, E, F, G, H, 0);  \
  SHA512_ROUND(H, A, B, C, D, E, F, G, 1);  \
  SHA512_ROUND(G, H, A, B, C, D, E, F, 2);  \
  SHA512_ROUND(F, G, H, A, B, C, D, E, 3);  \
  SHA512_ROUND(E, F, G, H, A, B, C, D, 4);  \
  SHA512_ROUND(D, E, F, G, H, A, B, C, 5);  \
  SHA512_ROUND(C, D, E, F, G, H, A, B, 6);  \
  SHA512_ROUND(B, C, D, E, F, G, H, A, 7);  \
  SHA512_ROUND(A, B, C, D, E, F, G, H, 8);  \
  SHA512_ROUND(H, A, B, C, D, E, F, G, 9);  \
  SHA512_ROUND(G, H, A, B, C, D, E, F, 10); \
  SHA512_ROUND(F, G, H, A, B, C, D, E, 11); \
  SHA512_ROUND(E, F, G, H, A, B, C, D, 12); \
  SHA512_ROUND(D, E, F, G, H, A, B, C, 13); \
  SHA512_ROUND(C, D, E, F, G, H, A, B, 14); \
  SHA512_ROUND(B, C, D, E, F, G, H, A, 15);

namespace {

// The rounds of one pair from Cur (both blocks, or only the first when Two is false).
// When Scheduled, the next pair's schedule in Next advances alongside: 16 steps during
// each block, or the whole rest after a lone block.
template <bool Two, bool Scheduled>
__attribute__((always_inline)) inline void PairRounds(std::uint64_t* State, const PairSchedule& Cur, __m256i (&X)[8],
                                                      PairSchedule& Next) {
  // The empty assembly statements hide values from the optimiser, so that it neither
  // forwards the stored vectors into the rounds by extracting lanes nor unrolls the
  // loops (both measured slower).
  const std::uint64_t* Base = Cur.WK;
  __asm__("" : "+r"(Base));
  std::uint64_t* Out = Next.WK + 32;
  const std::uint64_t* Constants = PairedK + 32;
  int Lanes = Two ? 4 : 2;
  __asm__("" : "+r"(Lanes));
#pragma GCC unroll 1
  for (int Lane = 0; Lane < Lanes; Lane += 2) {
    std::uint64_t A = State[0], B = State[1], C = State[2], D = State[3];
    std::uint64_t E = State[4], F = State[5], G = State[6], H = State[7];
    const std::uint64_t* In = Base + Lane;
    int Stretches = 2;
    __asm__("" : "+r"(Stretches));
#pragma GCC unroll 1
    for (int Stretch = 0; Stretch < Stretches; ++Stretch) {
      SHA512_THIRTYTWO;
      In += 64;
      if constexpr (Scheduled) {
        Out += 32;
        Constants += 32;
      }
    }
    SHA512_SIXTEEN;
    State[0] += A;
    State[1] += B;
    State[2] += C;
    State[3] += D;
    State[4] += E;
    State[5] += F;
    State[6] += G;
    State[7] += H;
  }
  if constexpr (Scheduled && !Two) FinishSchedule(X, Next, 16);
}

}  // namespace

#undef SHA512_SIXTEEN
#undef SHA512_THIRTYTWO
#undef SHA512_STEP
#undef SHA512_ROUND

void Sha512CompressAvx2(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  if (Blocks == 0) return;
  PairSchedule Area[2];
  __m256i X[8];
  // A lone last block fills both halves of its pair; only its own rounds are run.
  const auto Second = [](const std::uint8_t* P, std::size_t Left) { return Left >= 2 ? P + 128 : P; };
  StartSchedule(X, Area[0], Data, Second(Data, Blocks));
  FinishSchedule(X, Area[0], 0);
  int Cur = 0;
  for (;;) {
    const std::size_t InPair = Blocks >= 2 ? 2 : 1;
    const std::uint8_t* NextData = Data + 128 * InPair;
    const std::size_t Left = Blocks - InPair;
    PairSchedule& Next = Area[Cur ^ 1];
    if (Left == 0) {
      if (InPair == 2)
        PairRounds<true, false>(State, Area[Cur], X, Next);
      else
        PairRounds<false, false>(State, Area[Cur], X, Next);
      break;
    }
    StartSchedule(X, Next, NextData, Second(NextData, Left));
    if (InPair == 2)
      PairRounds<true, true>(State, Area[Cur], X, Next);
    else
      PairRounds<false, true>(State, Area[Cur], X, Next);
    Data = NextData;
    Blocks = Left;
    Cur ^= 1;
  }
  // The areas held message-derived words; clear them before the stack is reused.
  const __m256i Zero = _mm256_setzero_si256();
  for (int I = 0; I < 80; ++I) _mm256_store_si256(reinterpret_cast<__m256i*>(Area[0].WK) + I, Zero);
  __asm__ __volatile__("" : : "r"(Area) : "memory");
}
