// The two compare modes of the main window. Compare-to-next compares the next file hashed
// with the record logged just before it; compare-next-two waits for one file and then
// turns into compare-to-next, so that the second file is compared with the first. SHIFT
// and CTRL held while paths are added switch the modes on; they are never stored.
#pragma once

#include <functional>

class HashedFile;
class HashFileList;

class ComparisonModes {
 public:
  bool CompareToNext() const { return compare_to_next_; }
  bool CompareNextTwo() const { return compare_next_two_; }
  void SetCompareToNext(bool value);
  void SetCompareNextTwo(bool value);

  // SHIFT held: compare-to-next on; CTRL held: compare-next-two on. Never switches off.
  void CheckKeys(bool shift_down, bool ctrl_down);

  struct Result {
    bool compared = false;  // CompareFiles ran
    bool matched = false;   // its answer
    const HashedFile* previous = nullptr;
  };
  // CompareFiles(newer, older) shows the comparison and says whether the two match.
  using CompareFiles = std::function<bool(const HashedFile& file_a, const HashedFile& file_b)>;

  // Runs after Record's digests are shown. With compare-to-next on and a record before
  // Record in Log, compare-to-next goes off and the two are compared; without one it stays
  // on. Then compare-next-two, when on, goes off and turns compare-to-next on.
  Result Check(const HashedFile& record, const HashFileList& log, const CompareFiles& compare_files);

  // Called after every change of either mode.
  std::function<void()> on_change;

 private:
  void Changed();

  bool compare_to_next_ = false;
  bool compare_next_two_ = false;
};
