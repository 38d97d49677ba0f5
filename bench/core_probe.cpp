// What a run of digestor-cli costs without Qt: the Qt-free layers a run goes through, in
// the order it goes through them, and nothing else. Not shipped; a measuring program for
// the whole-process table (bench/process_table.py --probe).
//
//   core_probe [-j N] [--type NAME] [--stack KIB] [--no-properties] PATH...
//
// Each PATH is a file, or a folder searched as digestor-cli searches it (FolderSearcher).
// N jobs (default 1), each a thread with a pipeline of max(1, cores / N) threads, as
// digestor-cli makes them, take the paths from one queue filled by the main thread; per
// file a job opens it (FileReader), reads its properties (GetFileProperties, the local
// times included), reads it into the pipeline's ring, hashes it, looks whether it changed
// meanwhile and prints "digest  path". --stack gives the jobs stacks of that size instead of the system's;
// --no-properties leaves the properties out (what they cost).
#include "digestor.h"
#include "digestor_pipeline.h"
#include "file_properties.h"
#include "file_reader.h"
#include "folder_search.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// The probe reports an unsupported type as the engine raises it.
std::unique_ptr<Digestor> DigestorPipeline::MakeDigestor(HashType Type) { return Digestor::Create(Type); }

namespace {

struct ProbeOptions {
  int jobs = 1;
  HashType type = htSHA256;
  std::size_t stack_kib = 0;
  bool properties = true;
  std::vector<std::string> paths;
};

// The paths to hash, filled by the main thread and held to at most capacity ahead, as
// digestor-cli holds its queue to max(1024, 128 x jobs) paths beyond the last line out.
class PathQueue {
 public:
  explicit PathQueue(std::size_t capacity) : capacity_(capacity) {}
  // Queues a batch, as digestor-cli does: the jobs are woken once for many paths.
  void Push(std::vector<std::string>& batch) {
    if (batch.empty()) return;
    {
      std::unique_lock guard(lock_);
      // A full queue takes more once half of it is gone: the two sides meet once per
      // half a queue, not once per path.
      if (paths_.size() >= capacity_) taken_.wait(guard, [this] { return paths_.size() <= capacity_ / 2; });
      for (std::string& path : batch) paths_.push_back(std::move(path));
    }
    batch.clear();
    arrived_.notify_all();
  }
  void Close() {
    {
      std::lock_guard guard(lock_);
      closed_ = true;
    }
    arrived_.notify_all();
  }
  bool Pop(std::string& path) {
    std::unique_lock guard(lock_);
    arrived_.wait(guard, [this] { return closed_ || !paths_.empty(); });
    if (paths_.empty()) return false;
    path = std::move(paths_.front());
    paths_.pop_front();
    if (paths_.size() == capacity_ / 2) taken_.notify_one();
    return true;
  }

 private:
  const std::size_t capacity_;
  std::mutex lock_;
  std::condition_variable arrived_, taken_;
  std::deque<std::string> paths_;
  bool closed_ = false;
};

struct Job {
  const ProbeOptions* options = nullptr;
  PathQueue* queue = nullptr;
  std::mutex* output_lock = nullptr;
  unsigned pipeline_threads = 1;
  int failures = 0;
};

void HashOne(Job& job, DigestorPipeline& pipeline, const std::string& path, std::string& line) {
  FileReader reader(path, FileReader::Mode::kOpenAny);
  if (job.options->properties) {
    FileProperties properties;
    GetFileProperties(path, properties);
  }
  const std::int64_t total = reader.SizeIsLength() ? reader.OpenedSize() : -1;
  pipeline.Init(HashTypeSet{job.options->type}, total);
  // As the worker reads: a file whose size is its length exactly that far, in blocks (one
  // read for a small file); anything else until a read returns nothing.
  std::int64_t left = total;
  while (total < 0 || left > 0) {
    const std::span<std::uint8_t> buffer = pipeline.NextBuffer();
    const std::int64_t want = total < 0 ? static_cast<std::int64_t>(buffer.size())
                                        : std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), left);
    const std::int64_t n = reader.Read(buffer.data(), want);
    if (n <= 0) {
      if (total >= 0) throw std::runtime_error("ended early");
      break;
    }
    pipeline.Commit(static_cast<std::uint32_t>(n));
    left -= n;
  }
  pipeline.Finish();
  // The worker compares the file with itself before and after, as digestor-cli does.
  if (reader.ChangedSinceOpened()) throw std::runtime_error("changed while it was read");
  line = pipeline.HexDigest(job.options->type);
  line += "  ";
  line += path;
  line += '\n';
}

void* RunJob(void* argument) {
  Job& job = *static_cast<Job*>(argument);
  DigestorPipeline pipeline(job.pipeline_threads);
  std::string path, line;
  while (job.queue->Pop(path)) {
    try {
      HashOne(job, pipeline, path, line);
    } catch (const std::exception& error) {
      line = "error: " + path + ": " + error.what() + "\n";
      ++job.failures;
    }
    std::lock_guard guard(*job.output_lock);
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return nullptr;
}

bool ParseOptions(int argc, char** argv, ProbeOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "-j" && has_value) {
      options.jobs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--type" && has_value) {
      options.type = StringToHashType(argv[++i]);
      if (options.type == htNone) return false;
    } else if (arg == "--stack" && has_value) {
      options.stack_kib = static_cast<std::size_t>(std::atol(argv[++i]));
    } else if (arg == "--no-properties") {
      options.properties = false;
    } else if (!arg.empty() && arg[0] == '-') {
      return false;
    } else {
      options.paths.push_back(arg);
    }
  }
  return !options.paths.empty();
}

}  // namespace

int main(int argc, char** argv) {
  ProbeOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: core_probe [-j N] [--type NAME] [--stack KIB] [--no-properties] PATH...\n");
    return 2;
  }
  PathQueue queue(std::max<std::size_t>(1024, 128 * static_cast<std::size_t>(options.jobs)));
  std::mutex output_lock;
  const unsigned cores = DefaultPipelineThreadCount();
  std::vector<Job> jobs(static_cast<std::size_t>(options.jobs));
  std::vector<pthread_t> threads;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (options.stack_kib > 0) pthread_attr_setstacksize(&attributes, options.stack_kib * 1024);
  for (Job& job : jobs) {
    job = Job{&options, &queue, &output_lock, std::max(1u, cores / static_cast<unsigned>(options.jobs)), 0};
    pthread_t thread;
    if (pthread_create(&thread, &attributes, RunJob, &job) != 0) {
      std::fprintf(stderr, "core_probe: no thread\n");
      return 1;
    }
    threads.push_back(thread);
  }
  pthread_attr_destroy(&attributes);
  int failures = 0;
  constexpr std::size_t kBatch = 64;
  std::vector<std::string> batch;
  for (const std::string& path : options.paths) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      FolderSearcher search(path, [&failures](const FolderSearchError&) { ++failures; });
      std::string found;
      while (search.Next(found)) {
        batch.push_back(found);
        if (batch.size() == kBatch) queue.Push(batch);
      }
    } else {
      batch.push_back(path);
    }
  }
  queue.Push(batch);
  queue.Close();
  for (pthread_t thread : threads) pthread_join(thread, nullptr);
  for (const Job& job : jobs) failures += job.failures;
  std::fflush(stdout);
  return failures ? 1 : 0;
}
