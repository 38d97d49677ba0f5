// The program's side of the pipeline: digests into the log record, and an unsupported
// type reported with the translated text.
#include "digest_texts.h"
#include "digestor_pipeline.h"
#include "hash_list.h"

#include <stdexcept>

std::unique_ptr<Digestor> DigestorPipeline::MakeDigestor(HashType type) { return CreateReportedDigestor(type); }

void DigestorPipeline::GetDigests(DigestList& target) const {
  if (state_ != psFinished) throw std::logic_error("TDigestorPipeline::GetDigests before Finish");
  ForEachHashType([&](HashType t) {
    if (!work_.Contains(t)) return;
    StoreDigest(*digestors_[t], target);
  });
  if (ed2k_from_md4_) target.SetDigest(htED2K, DigestText(*digestors_[htMD4]));
}
