// The kernel tables: for each algorithm every code path, fastest first and the portable
// one last. The algorithm takes the first entry the CPU probe (with DIGESTOR_CPU_MASK)
// allows, chosen on first use; tests and benchmarks can list every table, see which entry
// was chosen and force any entry this machine can run.
#pragma once

#include "cpu_features.h"
#include "hash_types.h"
#include "kernels.h"

#include <array>
#include <atomic>
#include <span>

// One code path: its name (the CPU feature words of cpu_features.h, or "portable"), the
// function, and whether this machine may run it.
template <typename TFunction>
struct Kernel {
  const char* name;
  TFunction function;
  bool (*available)();
};

inline bool AlwaysAvailable() { return true; }

// What tests and reports see of a table, whatever its function type.
class KernelSwitch {
 public:
  // The table's algorithm, e.g. "SHA-256", and the hash types whose digestors run it.
  virtual const char* Algorithm() const = 0;
  virtual HashTypeSet HashTypes() const = 0;
  virtual unsigned Count() const = 0;
  virtual const char* Name(unsigned index) const = 0;
  virtual bool Available(unsigned index) const = 0;
  // The entry in use; makes the choice if nothing has been hashed yet.
  virtual unsigned Selected() const = 0;
  // The test hook: from now on the algorithm runs the given entry. An entry this machine
  // may not run is refused (false). Reset returns to the probe's choice. Neither is for
  // use while another thread is hashing.
  virtual bool Force(unsigned index) = 0;
  virtual void Reset() = 0;

 protected:
  ~KernelSwitch() = default;
};

template <typename TFunction, unsigned N>
class KernelTable final : public KernelSwitch {
 public:
  constexpr KernelTable(const char* algorithm, HashTypeSet types, std::array<Kernel<TFunction>, N> entries)
      : algorithm_(algorithm), types_(types), entries_(entries) {}

  // The function to call; one relaxed load once the choice is made. Two threads making
  // the first choice at once make the same one.
  TFunction Function() const {
    const TFunction f = function_.load(std::memory_order_relaxed);
    return f ? f : Choose();
  }

  const Kernel<TFunction>& Entry(unsigned index) const { return entries_[index]; }

  const char* Algorithm() const override { return algorithm_; }
  HashTypeSet HashTypes() const override { return types_; }
  unsigned Count() const override { return N; }
  const char* Name(unsigned index) const override { return entries_[index].name; }
  bool Available(unsigned index) const override { return entries_[index].available(); }
  unsigned Selected() const override {
    Function();
    return index_.load(std::memory_order_relaxed);
  }
  bool Force(unsigned index) override {
    if (index >= N || !entries_[index].available()) return false;
    Use(index);
    return true;
  }
  void Reset() override { function_.store(nullptr, std::memory_order_relaxed); }

 private:
  TFunction Choose() const {
    unsigned index = 0;
    while (index + 1 < N && !entries_[index].available()) ++index;
    return Use(index);
  }
  TFunction Use(unsigned index) const {
    index_.store(index, std::memory_order_relaxed);
    function_.store(entries_[index].function, std::memory_order_relaxed);
    return entries_[index].function;
  }

  const char* algorithm_;
  HashTypeSet types_;
  std::array<Kernel<TFunction>, N> entries_;
  mutable std::atomic<TFunction> function_{nullptr};
  mutable std::atomic<unsigned> index_{0};
};

// An accelerated entry, present only where the accelerated units are built.
#if DIGESTOR_X86_KERNELS
#define DIGESTOR_ACCEL_KERNEL(Name, Function, Condition) \
  Kernel<decltype(&Function)>{Name, Function, [] { return Condition; }},
#define DIGESTOR_ACCEL_COUNT(N) (N)
#else
#define DIGESTOR_ACCEL_KERNEL(Name, Function, Condition)
#define DIGESTOR_ACCEL_COUNT(N) 0
#endif

// The tables, defined beside each algorithm's portable code.
extern constinit KernelTable<CRC32Function, 1 + DIGESTOR_ACCEL_COUNT(2)> CRC32Kernels;
extern constinit KernelTable<Md2BlockFunction, 1> MD2Kernels;
extern constinit KernelTable<BlockFunction32, 1> MD4Kernels;
extern constinit KernelTable<BlockFunction32, 1> MD5Kernels;
extern constinit KernelTable<BlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> SHA1Kernels;
extern constinit KernelTable<BlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> Sha256Kernels;
extern constinit KernelTable<BlockFunction64, 1 + DIGESTOR_ACCEL_COUNT(1)> Sha512Kernels;
extern constinit KernelTable<BlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> Ripemd128Kernels;
extern constinit KernelTable<BlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> Ripemd160Kernels;
extern constinit KernelTable<Blake3HashMany, 1 + DIGESTOR_ACCEL_COUNT(3)> Blake3Kernels;

// Every table, in hash-type order.
std::span<KernelSwitch* const> KernelTables();
