#include "compare_modes.h"

#include "hash_list.h"

void TCompareModes::SetCompareToNext(bool Value) {
  if (compare_to_next_ == Value) return;
  compare_to_next_ = Value;
  Changed();
}

void TCompareModes::SetCompareNextTwo(bool Value) {
  if (compare_next_two_ == Value) return;
  compare_next_two_ = Value;
  Changed();
}

void TCompareModes::Changed() {
  if (OnChange) OnChange();
}

void TCompareModes::CheckKeys(bool ShiftDown, bool CtrlDown) {
  if (ShiftDown) SetCompareToNext(true);
  if (CtrlDown) SetCompareNextTwo(true);
}

TCompareModes::TResult TCompareModes::Check(const THashFile& Record, const HashFileList& Log,
                                            const TCompareFiles& CompareFiles) {
  TResult Result;
  if (compare_to_next_) {
    if (const THashFile* Previous = Log.GetPrevious(&Record)) {
      SetCompareToNext(false);
      Result.Compared = true;
      Result.Previous = Previous;
      Result.Matched = CompareFiles ? CompareFiles(Record, *Previous) : false;
    }
  }
  if (compare_next_two_) {
    SetCompareNextTwo(false);
    SetCompareToNext(true);
  }
  return Result;
}
