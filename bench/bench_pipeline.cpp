// Whole-file hashing through the digestor pipeline (one reader, a ring of blocks, the
// digestors on a pool of threads) next to the one-thread digestor list and to other
// programs given the same file, in one run.
//
// Usage: bench_pipeline FILE [RUNS [ROWS]]
// ROWS picks rows from "eight", "SHA256" and "all", e.g. "eight,SHA256" (default: all).
// Every row is measured RUNS times (default 3), its sides alternating within each run so
// that drifts of the machine hit them alike; the table shows the medians. Reading is
// part of every measurement (256 KiB blocks, as the worker reads), so give a file that
// is in the page cache. The exit status is 1 when the pipeline and the list disagree.

#include "digest_texts.h"
#include "digestor_pipeline.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::uint32_t Block = DigestorPipeline::kBlockSize;

class TInput {
 public:
  explicit TInput(const char* Path) : Fd(open(Path, O_RDONLY | O_CLOEXEC)) {
    if (Fd < 0) throw std::runtime_error(std::string("cannot open ") + Path);
    posix_fadvise(Fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  ~TInput() { close(Fd); }
  TInput(const TInput&) = delete;
  TInput& operator=(const TInput&) = delete;

  std::int64_t Size() const { return lseek(Fd, 0, SEEK_END); }
  // Fills Buffer from Offset as far as the file goes; the bytes read.
  std::uint32_t Read(std::uint8_t* Buffer, std::int64_t Offset) const {
    std::uint32_t Done = 0;
    while (Done < Block) {
      const ssize_t N = pread(Fd, Buffer + Done, Block - Done, Offset + Done);
      if (N < 0) throw std::runtime_error("read failed");
      if (N == 0) break;
      Done += static_cast<std::uint32_t>(N);
    }
    return Done;
  }

 private:
  int Fd;
};

DigestList HashWithList(const TInput& In, HashTypeSet Types) {
  DigestorList List;
  List.Init(Types);
  const auto Buffer = std::make_unique_for_overwrite<std::uint8_t[]>(Block);
  for (std::int64_t Offset = 0;;) {
    const std::uint32_t N = In.Read(Buffer.get(), Offset);
    if (N == 0) break;
    List.Update(Buffer.get(), N);
    Offset += N;
  }
  List.Final();
  DigestList Digests;
  StoreDigests(List, Digests);
  return Digests;
}

DigestList HashWithPipeline(DigestorPipeline& Pipeline, const TInput& In, HashTypeSet Types) {
  const std::int64_t Size = In.Size();
  Pipeline.Init(Types, Size);
  for (std::int64_t Offset = 0; Offset < Size;) {
    const std::uint32_t N = In.Read(Pipeline.NextBuffer().data(), Offset);
    if (N == 0) throw std::runtime_error("file shrank");
    Pipeline.Commit(N);
    Offset += N;
  }
  Pipeline.Finish();
  DigestList Digests;
  Pipeline.GetDigests(Digests);
  return Digests;
}

// Runs a program with its output discarded; false when it cannot start or fails.
bool RunProgram(const std::vector<std::string>& Args) {
  std::vector<char*> Argv;
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t Pid = 0;
  const int Error = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  if (Error != 0) return false;
  int Status = 0;
  waitpid(Pid, &Status, 0);
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

bool HaveProgram(const char* Name) { return RunProgram({"sh", "-c", std::string("command -v ") + Name}); }

template <typename F>
double Seconds(F&& Work) {
  const auto Start = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  const std::size_t N = V.size();
  return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

struct TSide {
  std::string Name;
  std::function<void(DigestList&)> Work;  // leaves the digests it made, if any
  std::vector<double> Times;
  DigestList Digests;
};

struct TRow {
  std::string Name;
  std::vector<TSide> Sides;  // the first is the pipeline, the base of the ratios
};

bool SameDigests(const DigestList& A, const DigestList& B) {
  bool Same = A.HashTypes() == B.HashTypes();
  ForEachHashType([&](HashType T) {
    if (A.HasDigest(T) && A.GetDigest(T) != B.GetDigest(T)) Same = false;
  });
  return Same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string Path = argv[1];
  const int Runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string Picked = argc > 3 ? "," + std::string(argv[3]) + "," : std::string();
  auto Wanted = [&](const char* Word) {
    return Picked.empty() || Picked.find("," + std::string(Word) + ",") != std::string::npos;
  };
  const TInput In(Path.c_str());
  DigestorPipeline Pipeline;
  bool Agree = true;

  const HashTypeSet Eight{htCRC32, htMD4, htMD5, htSHA1, htSHA256, htSHA512, htRIPEMD160, htED2K};
  auto PipelineSide = [&](HashTypeSet Types) {
    return TSide{"pipeline", [&, Types](DigestList& D) { D = HashWithPipeline(Pipeline, In, Types); }, {}, {}};
  };
  auto ListSide = [&](HashTypeSet Types) {
    return TSide{"list, one thread", [&, Types](DigestList& D) { D = HashWithList(In, Types); }, {}, {}};
  };
  auto ProgramSide = [&](std::vector<std::string> Args) {
    std::string Name;
    for (const std::string& A : Args) Name += (Name.empty() ? "" : " ") + (A == Path ? std::string("FILE") : A);
    return TSide{Name,
                 [Args](DigestList&) {
                   if (!RunProgram(Args)) throw std::runtime_error(Args[0] + " failed");
                 },
                 {},
                 {}};
  };

  std::vector<TRow> Rows;
  if (Wanted("eight")) {
    TRow R{"the eight types of rhash", {PipelineSide(Eight), ListSide(Eight)}};
    if (HaveProgram("rhash"))
      R.Sides.push_back(ProgramSide(
          {"rhash", "--crc32", "--md4", "--md5", "--sha1", "--sha256", "--sha512", "--ripemd160", "--ed2k", Path}));
    Rows.push_back(std::move(R));
  }
  if (Wanted("SHA256")) {
    TRow R{"SHA256 alone", {PipelineSide({htSHA256}), ListSide({htSHA256})}};
    if (HaveProgram("openssl")) R.Sides.push_back(ProgramSide({"openssl", "dgst", "-sha256", Path}));
    Rows.push_back(std::move(R));
  }
  if (Wanted("all")) {
    Rows.push_back({"all ten types", {PipelineSide(AllHashTypes()), ListSide(AllHashTypes()), PipelineSide({htMD2})}});
    Rows.back().Sides.back().Name = "pipeline, MD2 alone";
  }

  for (int Run = 0; Run < Runs; ++Run)
    for (TRow& R : Rows)
      for (std::size_t I = 0; I < R.Sides.size(); ++I) {
        // Rotate the order of the sides from run to run.
        TSide& S = R.Sides[(I + static_cast<std::size_t>(Run)) % R.Sides.size()];
        S.Times.push_back(Seconds([&] { S.Work(S.Digests); }));
      }
  // The pipeline's digests against those of the list in the same row.
  for (const TRow& R : Rows)
    if (!SameDigests(R.Sides[0].Digests, R.Sides[1].Digests)) {
      std::fprintf(stderr, "%s: the pipeline and the list disagree\n", R.Name.c_str());
      Agree = false;
    }

  std::printf("File: %s, %.1f MiB, %d run(s), %u threads for the pipeline\n", Path.c_str(),
              static_cast<double>(In.Size()) / (1 << 20), Runs, Pipeline.ThreadCount());
  std::printf("%-26s %-34s %10s %14s\n", "Work", "Side", "Median s", "Pipeline / it");
  for (const TRow& R : Rows) {
    const double Base = Median(R.Sides.front().Times);
    for (const TSide& S : R.Sides) {
      const double T = Median(S.Times);
      std::printf("%-26s %-34s %10.3f %14.3f\n", R.Name.c_str(), S.Name.c_str(), T, Base / T);
    }
  }
  return Agree ? 0 : 1;
}
