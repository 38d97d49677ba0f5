#include "hash_rows.h"

#include "resource_strings.h"

#include <QByteArray>

HashTypeSet MoreHashTypesOffered() { return HashTypeSet::FromMask(EveryHashType().Mask() & ~AllHashTypes().Mask()); }

QString HashRowCaption(HashType T) {
  const QByteArray Identifier =
      QByteArrayLiteral("TFormMain.CheckBox") + HashTypeRowName(T) + QByteArrayLiteral(".Caption");
  return WindowText(Identifier.constData(),
                    T > kLastClassicHashType ? HashTypeInfo(T).name.data() : HashTypeRowName(T));
}

HashTypeSet ChosenMoreHashTypes(HashTypeSet ChosenMore, HashTypeSet Checked) {
  return HashTypeSet::FromMask((ChosenMore.Mask() | Checked.Mask()) & MoreHashTypesOffered().Mask());
}

HashTypeSet ShownHashTypes(HashTypeSet ChosenMore) {
  return HashTypeSet::FromMask(AllHashTypes().Mask() | (ChosenMore.Mask() & MoreHashTypesOffered().Mask()));
}

HashTypeSet HashTypesInLog(const HashFileList& Log) {
  std::uint32_t Mask = 0;
  for (int I = 0; I < Log.Count(); ++I) Mask |= Log.Items(I)->hash_list.HashTypes().Mask();
  return HashTypeSet::FromMask(Mask);
}

HashTypeSet SaveLogHashTypes(HashTypeSet Shown, HashTypeSet InLog, HashType Chosen) {
  HashTypeSet Result = HashTypeSet::FromMask((Shown.Mask() | InLog.Mask()) & EveryHashType().Mask());
  if (Chosen != htNone && HashTypeInfo(Chosen).type == Chosen) Result.Include(Chosen);
  return Result;
}
