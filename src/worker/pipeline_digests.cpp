// The program's side of the pipeline: digests into the log record, and an unsupported
// type reported with the translated text.
#include "digest_texts.h"
#include "uDigestorPipeline.h"
#include "uHashList.h"

#include <stdexcept>

std::unique_ptr<Digestor> TDigestorPipeline::MakeDigestor(THashType Type) { return CreateReportedDigestor(Type); }

void TDigestorPipeline::GetDigests(THashList& Target) const {
  if (FState != psFinished) throw std::logic_error("TDigestorPipeline::GetDigests before Finish");
  ForEachHashType([&](THashType T) {
    if (!FWork.Contains(T)) return;
    StoreDigest(*FDigestors[T], Target);
  });
  if (FED2KFromMD4) Target.SetDigest(htED2K, DigestText(*FDigestors[htMD4]));
}
