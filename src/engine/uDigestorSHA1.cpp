/*
 * Forwards each digestor call to the SHA-1 routines on one context; GetDigest formats what Final
 * stored.
 */
#include "uDigestorSHA1.h"

QString TDigestorSHA1::GetDigest() const { return SHA1DigestToHex(Digest); }
void TDigestorSHA1::Init() { SHA1HashInit(Context); }
void TDigestorSHA1::Update(const void* Buffer, std::uint32_t Count) { SHA1HashUpdate(Context, Buffer, Count); }
void TDigestorSHA1::Final() { SHA1HashFinal(Context, Digest); }
