// The records that carry results out of the engine: the digest texts of one message,
// one hashed file with its properties, and the ordered log of the run.
#pragma once

#include "file_properties.h"
#include "hash_types.h"

#include <bit>
#include <memory>
#include <string>
#include <vector>

// Digest texts (ASCII hex as the digestors give them, or what the user typed) by type.
class DigestList {
 public:
  void Clear();
  bool HasDigest(HashType hash_type) const { return hash_types_.Contains(hash_type); }
  // Empty when absent. The reference holds until the list is next changed.
  const std::string& GetDigest(HashType hash_type) const;
  void SetDigest(HashType hash_type, std::string text);
  // The digest of the present type with the lowest ordinal, or empty.
  const std::string& GetFirstDigest() const;
  // The first present type (ordinal order) whose digest equals Text by SameDigest.
  HashType FindDigest(const std::string& text) const;
  // Compares every type present in both lists; true when at least one was compared and
  // none differed.
  bool Compare(const DigestList& other, HashTypeSet& matched, HashTypeSet& mismatched) const;
  HashTypeSet HashTypes() const { return hash_types_; }
  // The other digest in use for the same message where a type has two variants: ED2K of
  // a file of whole 9,728,000-byte chunks, which rhash and the old eMule end with the digest
  // of an empty chunk. Empty when none; one type at a time (ED2K is the only such type).
  // SetDigest of the type drops it, an empty Text removes it.
  void SetAlternateDigest(HashType hash_type, std::string text);
  const std::string& AlternateDigest(HashType hash_type) const;

 private:
  using Digests = std::vector<std::string>;
  // The place of HashType's digest among those present.
  std::size_t Rank(HashType hash_type) const {
    return static_cast<std::size_t>(std::popcount(hash_types_.Mask() & ((1u << hash_type) - 1u)));
  }
  // The digests to change: shared ones are copied first.
  Digests& Own();

  HashTypeSet hash_types_;
  HashType alternate_type_ = htNone;  // the type of the alternate digest, the last item of digests_
  // The digests present, in ordinal order: a list travels in every notification of the
  // worker and is copied into the log, so it holds only what it has, and copies share it
  // until one of them changes (null while empty).
  std::shared_ptr<Digests> digests_;
};

// One logged file. The controller creates it when the worker announces the file
// (wnFileStarted) and fills Properties and HashList from the worker's wnFileProperties and
// wnFileHashed notices, on the thread that owns the log; the worker hashes into a record
// of its own and only ever sends copies.
class HashedFile {
 public:
  // Path: the system's bytes.
  explicit HashedFile(std::string path) : file_path(std::move(path)) {}

  // Raises DigestorError "Failed to read file properties" when the file is not there.
  void ReadProperties();

  const std::string file_path;
  DigestList hash_list;
  FileProperties properties;
};

class HashFileList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }
  // Appends Item, taking ownership; returns its index.
  int Add(std::unique_ptr<HashedFile> item);
  HashedFile* Items(int index) const { return items_[static_cast<size_t>(index)].get(); }
  // The record added just before Item; nullptr for the first or an unknown record.
  HashedFile* GetPrevious(const HashedFile* item) const;

 private:
  std::vector<std::unique_ptr<HashedFile>> items_;
};
