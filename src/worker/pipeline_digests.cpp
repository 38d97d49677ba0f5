// The program's side of the pipeline: digests into the log record, and an unsupported
// type reported with the translated text.
#include "digest_texts.h"
#include "digestor_pipeline.h"
#include "hash_list.h"

#include <stdexcept>

std::unique_ptr<Digestor> DigestorPipeline::MakeDigestor(THashType Type) { return CreateReportedDigestor(Type); }

void DigestorPipeline::GetDigests(THashList& Target) const {
  if (state_ != psFinished) throw std::logic_error("TDigestorPipeline::GetDigests before Finish");
  ForEachHashType([&](THashType T) {
    if (!work_.Contains(T)) return;
    StoreDigest(*digestors_[T], Target);
  });
  if (ed2k_from_md4_) Target.SetDigest(htED2K, DigestText(*digestors_[htMD4]));
}
