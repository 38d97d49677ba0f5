/*
 * Keeps two one-shot switches that decide whether a record is compared with its predecessor in the
 * log. The setters, which CheckKeys also uses, report real changes through OnChange, and Check
 * uses the switches up.
 */
#include "uCompareModes.h"

#include "uHashList.h"

void TCompareModes::SetCompareToNext(bool Value) {
  if (FCompareToNext == Value) return;
  FCompareToNext = Value;
  Changed();
}

void TCompareModes::SetCompareNextTwo(bool Value) {
  if (FCompareNextTwo == Value) return;
  FCompareNextTwo = Value;
  Changed();
}

void TCompareModes::Changed() {
  if (OnChange) OnChange();
}

void TCompareModes::CheckKeys(bool ShiftDown, bool CtrlDown) {
  if (ShiftDown) SetCompareToNext(true);
  if (CtrlDown) SetCompareNextTwo(true);
}

TCompareModes::TResult TCompareModes::Check(const THashFile& Record, const THashFileList& Log,
                                            const TCompareFiles& CompareFiles) {
  TResult Result;
  if (FCompareToNext) {
    // With no previous record the switch stays on for a later call.
    if (const THashFile* Previous = Log.GetPrevious(&Record)) {
      SetCompareToNext(false);
      Result.Compared = true;
      Result.Previous = Previous;
      Result.Matched = CompareFiles ? CompareFiles(Record, *Previous) : false;
    }
  }
  // Done after the comparison above, so this record becomes the first of the pair and the next one
  // is compared with it.
  if (FCompareNextTwo) {
    SetCompareNextTwo(false);
    SetCompareToNext(true);
  }
  return Result;
}
