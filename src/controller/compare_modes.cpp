/*
 * Switches the two compare modes and decides, for a record just hashed, whether it is compared
 * with the one before it in the log.
 */
#include "compare_modes.h"

#include "hash_list.h"

void ComparisonModes::SetCompareToNext(bool value) {
  if (compare_to_next_ == value) return;
  compare_to_next_ = value;
  Changed();
}

void ComparisonModes::SetCompareNextTwo(bool value) {
  if (compare_next_two_ == value) return;
  compare_next_two_ = value;
  Changed();
}

void ComparisonModes::Changed() {
  if (on_change) on_change();
}

void ComparisonModes::CheckKeys(bool shift_down, bool ctrl_down) {
  if (shift_down) SetCompareToNext(true);
  if (ctrl_down) SetCompareNextTwo(true);
}

ComparisonModes::Result ComparisonModes::Check(const HashedFile& record, const HashFileList& log,
                                               const CompareFiles& compare_files) {
  Result result;
  if (compare_to_next_) {
    if (const HashedFile* previous = log.GetPrevious(&record)) {
      SetCompareToNext(false);
      result.compared = true;
      result.previous = previous;
      result.matched = compare_files ? compare_files(record, *previous) : false;
    }
  }
  // Comes after the comparison, so this record is not compared on its account: with only this mode
  // on, A turns compare-to-next on and B is compared with A.
  if (compare_next_two_) {
    SetCompareNextTwo(false);
    SetCompareToNext(true);
  }
  return result;
}
