#include "digest_texts.h"

#include "uDigestor.h"

void StoreDigest(const Digestor& digestor, THashList& target) {
  target.SetDigest(digestor.type(), DigestText(digestor));
  if (!digestor.AlternateDigest().empty())
    target.SetAlternateDigest(digestor.type(), QString::fromLatin1(digestor.AlternateHexDigest()));
}

void StoreDigests(const DigestorList& list, THashList& target) {
  ForEachHashType([&](THashType type) {
    if (list.HashTypes().Contains(type)) StoreDigest(*list.Get(type), target);
  });
}

std::unique_ptr<Digestor> CreateReportedDigestor(THashType type) {
  try {
    return Digestor::Create(type);
  } catch (const UnsupportedHashType& error) {
    const QString name = HashTypeInfo(error.type()).type != htNone ? QString::fromStdString(HashTypeToString(error.type()))
                                                                   : QString::number(static_cast<int>(error.type()));
    throw EDigestorError((FormatText(ResStr(snotsupportedhashtype), {name})).toStdString());
  }
}
