#include "hash_rows.h"

#include "resource_strings.h"

#include <QByteArray>

THashTypes MoreHashTypesOffered() { return THashTypes::FromMask(EveryHashType().Mask() & ~AllHashTypes().Mask()); }

QString HashRowCaption(THashType T) {
  const QByteArray Identifier =
      QByteArrayLiteral("TFormMain.CheckBox") + HashTypeRowName(T) + QByteArrayLiteral(".Caption");
  return WindowText(Identifier.constData(),
                    T > kLastClassicHashType ? HashTypeInfo(T).name.data() : HashTypeRowName(T));
}

THashTypes ChosenMoreHashTypes(THashTypes ChosenMore, THashTypes Checked) {
  return THashTypes::FromMask((ChosenMore.Mask() | Checked.Mask()) & MoreHashTypesOffered().Mask());
}

THashTypes ShownHashTypes(THashTypes ChosenMore) {
  return THashTypes::FromMask(AllHashTypes().Mask() | (ChosenMore.Mask() & MoreHashTypesOffered().Mask()));
}

THashTypes HashTypesInLog(const HashFileList& Log) {
  std::uint32_t Mask = 0;
  for (int I = 0; I < Log.Count(); ++I) Mask |= Log.Items(I)->hash_list.HashTypes().Mask();
  return THashTypes::FromMask(Mask);
}

THashTypes SaveLogHashTypes(THashTypes Shown, THashTypes InLog, THashType Chosen) {
  THashTypes Result = THashTypes::FromMask((Shown.Mask() | InLog.Mask()) & EveryHashType().Mask());
  if (Chosen != htNone && HashTypeInfo(Chosen).type == Chosen) Result.Include(Chosen);
  return Result;
}
