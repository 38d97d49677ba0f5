// Throughput of the engine's digestors next to established implementations of the same
// algorithms (OpenSSL's libcrypto, zlib, Crypto++, libxxhash and libb2), measured in one run so that both
// sides see the same machine, the same buffer and the same noise.
//
// Every benchmark feeds 256 KiB buffers, the worker's block size, into one open message:
// Init once, one Update per iteration. After the runs a table sets each digestor against
// its reference and checks the ratio against the speed this program aims for.
//
// The run defaults to 0.5 s per measurement, 5 repetitions, in random interleaved order
// (so slow drifts of the machine hit both sides alike); the best repetition of each goes
// into the table. Any Google Benchmark flag given on the command line overrides
// these defaults. The exit status is 1 when a digest disagrees with its reference or a
// measured ratio misses its target.

#include "cpu_features.h"
#include "digestor.h"
#include "hash_types.h"
#include "kernel_table.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#if OPENSSL_VERSION_MAJOR >= 3
#include <openssl/provider.h>
#endif
#include <xxhash.h>
#ifdef DIGESTOR_XXH_DISPATCH
#include <xxh_x86dispatch.h>  // the library's run-time SIMD choice, as the digestor calls it
#endif
#include <blake2.h>
#include <zlib.h>
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md2.h>
#include <cryptopp/ripemd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t BufferSize = 262144;

// The data every side hashes: fixed pseudo-random bytes, cache-line aligned so that no
// side is favoured by alignment.
struct alignas(64) TBenchBuffer {
  std::array<std::uint8_t, BufferSize> Bytes;
};

const TBenchBuffer& BenchBuffer() {
  static const TBenchBuffer Buffer = [] {
    TBenchBuffer B{};
    std::uint64_t X = 0x9E3779B97F4A7C15ull;
    for (auto& Byte : B.Bytes) {
      X ^= X << 13;
      X ^= X >> 7;
      X ^= X << 17;
      Byte = static_cast<std::uint8_t>(X >> 56);
    }
    return B;
  }();
  return Buffer;
}

std::string LowerHex(const unsigned char* Data, std::size_t Count) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string S;
  S.reserve(2 * Count);
  for (std::size_t I = 0; I < Count; ++I) {
    S.push_back(Digits[Data[I] >> 4]);
    S.push_back(Digits[Data[I] & 15]);
  }
  return S;
}

std::string OurDigestText(const Digestor& D) { return DigestHex(D.Digest(), hcLower); }

// ---------------------------------------------------------------------------------------
// References, behind one small streaming interface so that one benchmark body serves all.

class TReference {
 public:
  TReference() = default;
  virtual ~TReference() = default;
  TReference(const TReference&) = delete;
  TReference& operator=(const TReference&) = delete;

  virtual void Init() = 0;
  virtual void Update(const std::uint8_t* Data, std::uint32_t Count) = 0;
  // The digest in lower-case hexadecimal, CRC-32 as its 8-digit value.
  virtual std::string Final() = 0;
};

using ReferenceFactory = std::function<std::unique_ptr<TReference>()>;

class OpenSSLReference final : public TReference {
 public:
  explicit OpenSSLReference(const EVP_MD* Md) : md_(Md), ctx_(EVP_MD_CTX_new()) {
    if (ctx_ == nullptr) throw std::runtime_error("EVP_MD_CTX_new failed");
  }
  ~OpenSSLReference() override { EVP_MD_CTX_free(ctx_); }

  void Init() override {
    if (EVP_DigestInit_ex(ctx_, md_, nullptr) != 1) throw std::runtime_error("EVP_DigestInit_ex failed");
  }
  void Update(const std::uint8_t* Data, std::uint32_t Count) override { EVP_DigestUpdate(ctx_, Data, Count); }
  std::string Final() override {
    unsigned char Digest[EVP_MAX_MD_SIZE];
    unsigned int Size = 0;
    if (EVP_DigestFinal_ex(ctx_, Digest, &Size) != 1) throw std::runtime_error("EVP_DigestFinal_ex failed");
    return LowerHex(Digest, Size);
  }

 private:
  const EVP_MD* md_;
  EVP_MD_CTX* ctx_;
};

class ZlibCRC32Reference final : public TReference {
 public:
  void Init() override { crc_ = crc32(0L, Z_NULL, 0); }
  void Update(const std::uint8_t* Data, std::uint32_t Count) override {
    crc_ = crc32(crc_, Data, static_cast<uInt>(Count));
  }
  std::string Final() override {
    const auto V = static_cast<std::uint32_t>(crc_);
    const unsigned char Bytes[4] = {static_cast<unsigned char>(V >> 24), static_cast<unsigned char>(V >> 16),
                                    static_cast<unsigned char>(V >> 8), static_cast<unsigned char>(V)};
    return LowerHex(Bytes, 4);
  }

 private:
  uLong crc_ = 0;
};

template <typename THash>
class CryptoPPReference final : public TReference {
 public:
  void Init() override { hash_.Restart(); }
  void Update(const std::uint8_t* Data, std::uint32_t Count) override { hash_.Update(Data, Count); }
  std::string Final() override {
    std::array<unsigned char, THash::DIGESTSIZE> Digest{};
    hash_.Final(Digest.data());
    return LowerHex(Digest.data(), Digest.size());
  }

 private:
  THash hash_;
};

// libxxhash called directly, the digest in the canonical big-endian form.
template <bool Wide>
class XXHashReference final : public TReference {
 public:
  XXHashReference() : state_(XXH3_createState()) {
    if (state_ == nullptr) throw std::runtime_error("XXH3_createState failed");
  }
  ~XXHashReference() override { XXH3_freeState(state_); }
  void Init() override { Wide ? XXH3_128bits_reset(state_) : XXH3_64bits_reset(state_); }
  void Update(const std::uint8_t* Data, std::uint32_t Count) override {
    Wide ? XXH3_128bits_update(state_, Data, Count) : XXH3_64bits_update(state_, Data, Count);
  }
  std::string Final() override {
    if constexpr (Wide) {
      XXH128_canonical_t C;
      XXH128_canonicalFromHash(&C, XXH3_128bits_digest(state_));
      return LowerHex(C.digest, sizeof C.digest);
    } else {
      XXH64_canonical_t C;
      XXH64_canonicalFromHash(&C, XXH3_64bits_digest(state_));
      return LowerHex(C.digest, sizeof C.digest);
    }
  }

 private:
  XXH3_state_t* state_;
};

// XXH32 or XXH64 of libxxhash called directly, seed 0, canonical big-endian.
template <bool Wide>
class ClassicXXHashReference final : public TReference {
 public:
  ClassicXXHashReference() : F32(XXH32_createState()), F64(XXH64_createState()) {
    if (F32 == nullptr || F64 == nullptr) throw std::runtime_error("XXH32/XXH64_createState failed");
  }
  ~ClassicXXHashReference() override {
    XXH32_freeState(F32);
    XXH64_freeState(F64);
  }
  void Init() override { Wide ? static_cast<void>(XXH64_reset(F64, 0)) : static_cast<void>(XXH32_reset(F32, 0)); }
  void Update(const std::uint8_t* Data, std::uint32_t Count) override {
    Wide ? static_cast<void>(XXH64_update(F64, Data, Count)) : static_cast<void>(XXH32_update(F32, Data, Count));
  }
  std::string Final() override {
    if constexpr (Wide) {
      XXH64_canonical_t C;
      XXH64_canonicalFromHash(&C, XXH64_digest(F64));
      return LowerHex(C.digest, sizeof C.digest);
    } else {
      XXH32_canonical_t C;
      XXH32_canonicalFromHash(&C, XXH32_digest(F32));
      return LowerHex(C.digest, sizeof C.digest);
    }
  }

 private:
  XXH32_state_t* F32;
  XXH64_state_t* F64;
};

// BLAKE2b with a 32-byte output, libb2 called directly.
class LibB2Reference final : public TReference {
 public:
  void Init() override { blake2b_init(&state_, 32); }
  void Update(const std::uint8_t* Data, std::uint32_t Count) override { blake2b_update(&state_, Data, Count); }
  std::string Final() override {
    unsigned char Digest[32];
    blake2b_final(&state_, Digest, sizeof Digest);
    return LowerHex(Digest, sizeof Digest);
  }

 private:
  blake2b_state state_{};
};

// ED2K is MD4 over chunks, so its yardstick is the engine's own MD4.
class OwnReference final : public TReference {
 public:
  explicit OwnReference(HashType Type) : digestor_(Digestor::Create(Type)) {}
  void Init() override { digestor_->Init(); }
  void Update(const std::uint8_t* Data, std::uint32_t Count) override { digestor_->Update(Data, Count); }
  std::string Final() override {
    digestor_->Final();
    return OurDigestText(*digestor_);
  }

 private:
  std::unique_ptr<Digestor> digestor_;
};

// OpenSSL 3 keeps MD4 and RIPEMD-160 in the legacy provider. Loading any provider by hand
// stops the default one from loading by itself, so both are loaded and kept for the run.
void LoadOpenSSLProviders() {
#if OPENSSL_VERSION_MAJOR >= 3
  OSSL_PROVIDER_load(nullptr, "default");
  if (OSSL_PROVIDER_load(nullptr, "legacy") == nullptr)
    std::fprintf(stderr, "note: the OpenSSL legacy provider is not available; MD4 and RIPEMD-160 have no reference\n");
#endif
}

// An OpenSSL digest by name, or an empty factory when this OpenSSL cannot provide it.
ReferenceFactory OpenSSLFactory(const char* Name) {
#if OPENSSL_VERSION_MAJOR >= 3
  // Fetched once for the whole run; freed by the operating system at exit.
  const EVP_MD* Md = EVP_MD_fetch(nullptr, Name, nullptr);
#else
  const EVP_MD* Md = EVP_get_digestbyname(Name);
#endif
  if (Md == nullptr) return {};
  return [Md] { return std::make_unique<OpenSSLReference>(Md); };
}

// ---------------------------------------------------------------------------------------
// The rows of the table: what is measured, against what, and the ratio to reach.

struct TRow {
  const char* Label;  // also the benchmark family name
  HashType Type;
  const char* ReferenceName;
  double Target;  // ours / reference must be at least this
  ReferenceFactory MakeReference;
  // The digest the row is checked against when the speed reference computes another
  // algorithm (SHA-224 timed against our SHA-256); empty: the speed reference's.
  ReferenceFactory DigestReference = {};
};

std::vector<TRow> MakeRows() {
  return {
      {"CRC-32", htCRC32, "zlib", 8.0, [] { return std::make_unique<ZlibCRC32Reference>(); }},
      {"MD2", htMD2, "Crypto++", 1.1, [] { return std::make_unique<CryptoPPReference<CryptoPP::Weak::MD2>>(); }},
      {"MD4", htMD4, "OpenSSL", 1.0, OpenSSLFactory("MD4")},
      {"MD5", htMD5, "OpenSSL", 1.0, OpenSSLFactory("MD5")},
      {"SHA-1", htSHA1, "OpenSSL", 1.0, OpenSSLFactory("SHA1")},
      {"SHA-256", htSHA256, "OpenSSL", 1.0, OpenSSLFactory("SHA256")},
      {"SHA-512", htSHA512, "OpenSSL", 1.0, OpenSSLFactory("SHA512")},
      {"RIPEMD-128", htRIPEMD128, "Crypto++", 1.6,
       [] { return std::make_unique<CryptoPPReference<CryptoPP::RIPEMD128>>(); }},
      {"RIPEMD-160", htRIPEMD160, "OpenSSL", 1.8, OpenSSLFactory("RIPEMD160")},
      {"ED2K", htED2K, "Digestor MD4", 0.95, [] { return std::make_unique<OwnReference>(htMD4); }},
      // The further types: SHA-224/384 share the SHA-256/512 kernels, so those are the
      // yardstick; the library-backed ones must cost nothing over calling the library.
      {"SHA-224", htSHA224, "Digestor SHA256", 0.98, [] { return std::make_unique<OwnReference>(htSHA256); },
       OpenSSLFactory("SHA224")},
      {"SHA-384", htSHA384, "Digestor SHA512", 0.98, [] { return std::make_unique<OwnReference>(htSHA512); },
       OpenSSLFactory("SHA384")},
      {"SHA3-256", htSHA3_256, "OpenSSL", 0.97, OpenSSLFactory("SHA3-256")},
      {"SHA3-512", htSHA3_512, "OpenSSL", 0.97, OpenSSLFactory("SHA3-512")},
      {"BLAKE2b", htBLAKE2b, "OpenSSL", 0.97, OpenSSLFactory("BLAKE2B-512")},
      {"BLAKE2s", htBLAKE2s, "OpenSSL", 0.97, OpenSSLFactory("BLAKE2S-256")},
      {"XXH3", htXXH3, "libxxhash", 0.97, [] { return std::make_unique<XXHashReference<false>>(); }},
      {"XXH128", htXXH128, "libxxhash", 0.97, [] { return std::make_unique<XXHashReference<true>>(); }},
      {"XXH32", htXXH32, "libxxhash", 0.97, [] { return std::make_unique<ClassicXXHashReference<false>>(); }},
      {"XXH64", htXXH64, "libxxhash", 0.97, [] { return std::make_unique<ClassicXXHashReference<true>>(); }},
      {"BLAKE2b-256", htBLAKE2b256, "libb2", 0.97, [] { return std::make_unique<LibB2Reference>(); }},
      // No BLAKE3 library is packaged; bench/blake3-vs-b3sum.sh times it against b3sum.
      {"BLAKE3", htBLAKE3, "b3sum (script)", 0, {}},
  };
}

std::string OursName(const TRow& Row) { return std::string(Row.Label) + "/Digestor"; }
std::string ReferenceBenchName(const TRow& Row) { return std::string(Row.Label) + "/" + Row.ReferenceName; }

// ---------------------------------------------------------------------------------------
// Benchmark bodies.

void BenchDigestor(benchmark::State& State, HashType Type) {
  const auto D = Digestor::Create(Type);
  const std::uint8_t* Data = BenchBuffer().Bytes.data();
  D->Init();
  for ([[maybe_unused]] auto _ : State) {
    D->Update(Data, BufferSize);
    benchmark::ClobberMemory();
  }
  D->Final();
  benchmark::DoNotOptimize(D->Digest().data());
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * BufferSize);
}

void BenchReference(benchmark::State& State, const ReferenceFactory& Make) {
  const auto R = Make();
  const std::uint8_t* Data = BenchBuffer().Bytes.data();
  R->Init();
  for ([[maybe_unused]] auto _ : State) {
    R->Update(Data, BufferSize);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(R->Final());
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * BufferSize);
}

// A speed figure is only worth something when both sides compute the same digest.
// The message spans several buffers and ends in a partial block.
bool DigestsAgree(const TRow& Row) {
  const std::uint8_t* Data = BenchBuffer().Bytes.data();
  constexpr std::uint32_t Tail = 1001;
  const auto D = Digestor::Create(Row.Type);
  const auto R = Row.DigestReference ? Row.DigestReference() : Row.MakeReference();
  D->Init();
  R->Init();
  for (int I = 0; I < 3; ++I) {
    D->Update(Data, BufferSize);
    R->Update(Data, BufferSize);
  }
  D->Update(Data, Tail);
  R->Update(Data, Tail);
  D->Final();
  const std::string Ours = OurDigestText(*D);
  const std::string Theirs = R->Final();
  if (Ours == Theirs) return true;
  std::fprintf(stderr, "%s: digest %s differs from %s's %s\n", Row.Label, Ours.c_str(), Row.ReferenceName,
               Theirs.c_str());
  return false;
}

// ---------------------------------------------------------------------------------------
// Collects bytes per second of every run while the console shows the usual output.

class CollectingReporter final : public benchmark::ConsoleReporter {
 public:
  CollectingReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& Reports) override {
    for (const Run& R : Reports) {
      if (R.error_occurred) continue;
      const auto It = R.counters.find("bytes_per_second");
      if (It == R.counters.end()) continue;
      const std::string& Name = R.run_name.function_name;
      if (R.run_type == Run::RT_Iteration)
        samples_[Name].push_back(It->second.value);
      else if (R.aggregate_name == "median")
        medians_[Name] = It->second.value;
    }
    ConsoleReporter::ReportRuns(Reports);
  }

  // Bytes per second of the best repetition of a benchmark, 0 when it did not run.
  // Other processes only ever slow a run down, so the best one is the closest to what
  // the code can do; with only aggregates shown, the median is all there is.
  double Speed(const std::string& Name) const {
    if (const auto It = samples_.find(Name); It != samples_.end() && !It->second.empty())
      return *std::max_element(It->second.begin(), It->second.end());
    if (const auto It = medians_.find(Name); It != medians_.end()) return It->second;
    return 0;
  }

 private:
  std::map<std::string, std::vector<double>> samples_;
  std::map<std::string, double> medians_;
};

std::string CpuFeatureText() {
  const std::string List = CpuFeatureList(CpuFeatures());
  return List.empty() ? "none (portable code only)" : List;
}

// The code path each algorithm runs, e.g. "SHA-256 shani".
std::string KernelText() {
  std::string S;
  for (const KernelSwitch* Table : KernelTables()) {
    if (!S.empty()) S += ", ";
    S += std::string(Table->Algorithm()) + ' ' + Table->Name(Table->Selected());
  }
  return S;
}

// Prints the comparison table; returns false when a measured row misses its target.
bool PrintTable(const std::vector<TRow>& Rows, const std::vector<bool>& Agree, const CollectingReporter& R) {
  bool AllPass = true;
  const char* Mask = std::getenv("DIGESTOR_CPU_MASK");
  std::printf(
      "\nDigestor against reference implementations (MB/s = 10^6 bytes/s, best of the repetitions, "
      "256 KiB buffers, one thread)\n");
  std::printf("CPU features used by the engine: %s%s%s\n", CpuFeatureText().c_str(),
              Mask ? "   DIGESTOR_CPU_MASK=" : "", Mask ? Mask : "");
  std::printf("Code paths: %s\n", KernelText().c_str());
  std::printf("%-11s %12s  %-16s %12s %8s %8s  %s\n", "Algorithm", "Digestor", "Reference", "Ref MB/s", "Ratio",
              "Target", "Result");
  for (std::size_t I = 0; I < Rows.size(); ++I) {
    const TRow& Row = Rows[I];
    const double Ours = R.Speed(OursName(Row)) / 1e6;
    const double Theirs = Row.MakeReference ? R.Speed(ReferenceBenchName(Row)) / 1e6 : 0;
    if (Ours <= 0 && Theirs <= 0 && Agree[I]) continue;  // filtered out of this run
    char OursText[32] = "-", TheirsText[32] = "-", RatioText[32] = "-", TargetText[32];
    if (!Row.MakeReference) std::snprintf(TheirsText, sizeof TheirsText, "n/a");
    if (Ours > 0) std::snprintf(OursText, sizeof OursText, "%.1f", Ours);
    if (Theirs > 0) std::snprintf(TheirsText, sizeof TheirsText, "%.1f", Theirs);
    std::snprintf(TargetText, sizeof TargetText, ">=%.2f", Row.Target);
    const char* Result = "SKIP";
    if (!Agree[I]) {
      Result = "FAIL (digest mismatch)";
      AllPass = false;
    } else if (Ours > 0 && Theirs > 0) {
      const double Ratio = Ours / Theirs;
      std::snprintf(RatioText, sizeof RatioText, "%.3f", Ratio);
      const bool Pass = Ratio >= Row.Target;
      Result = Pass ? "PASS" : "FAIL";
      AllPass = AllPass && Pass;
    }
    std::printf("%-11s %12s  %-16s %12s %8s %8s  %s\n", Row.Label, OursText, Row.ReferenceName, TheirsText, RatioText,
                TargetText, Result);
  }
  return AllPass;
}

}  // namespace

int main(int argc, char** argv) {
  LoadOpenSSLProviders();
  const std::vector<TRow> Rows = MakeRows();

  // Defaults first, so that the same flags given on the command line win.
  std::vector<char*> Args{argv[0]};
  std::string Defaults[] = {"--benchmark_min_time=0.5", "--benchmark_repetitions=5",
                            "--benchmark_enable_random_interleaving=true"};
  for (std::string& D : Defaults) Args.push_back(D.data());
  for (int I = 1; I < argc; ++I) Args.push_back(argv[I]);
  int ArgCount = static_cast<int>(Args.size());
  Args.push_back(nullptr);
  benchmark::Initialize(&ArgCount, Args.data());
  if (benchmark::ReportUnrecognizedArguments(ArgCount, Args.data())) return 2;

  std::vector<bool> Agree;
  for (const TRow& Row : Rows) {
    Agree.push_back(!Row.MakeReference || DigestsAgree(Row));
    benchmark::RegisterBenchmark(OursName(Row).c_str(), BenchDigestor, Row.Type)->Unit(benchmark::kMillisecond);
    if (Row.MakeReference)
      benchmark::RegisterBenchmark(ReferenceBenchName(Row).c_str(), BenchReference, Row.MakeReference)
          ->Unit(benchmark::kMillisecond);
  }

  CollectingReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  const bool Pass = PrintTable(Rows, Agree, Reporter);
  return Pass ? 0 : 1;
}
