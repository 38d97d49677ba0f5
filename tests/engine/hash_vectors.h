// Known-answer vectors kept as data files: tests/data/hash/<type name>.vec, lower case.
//   Ascii = <text>   or   In = <hex>      the message (empty when the value is empty)
//   Repeat = <n>                          optional: the message is n copies of it
//   Out = <hex>                           the expected digest, ends the vector
// Lines starting with "#" and blank lines are ignored.
#pragma once

#include "digest_texts.h"
#include "digestor_text.h"
#include "hash_types.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <random>
#include <string>
#include <vector>

struct THashVector {
  QString Source;  // file:line, for failure messages
  QByteArray Message;
  long long Repeat = 1;
  QString Expected;
};

std::vector<THashVector> LoadHashVectors(HashType Type);
// Every type of the hash-type table, for the tests' parameter lists.
std::vector<HashType> HashTypeParams();
// The stored name as the test name of a type parameter.
std::string HashTypeParamName(const ::testing::TestParamInfo<HashType>& Info);
// The whole message of a vector (Repeat copies); use only for modest sizes.
QByteArray ExpandMessage(const THashVector& V);

// Feeding a vector to a digestor; failures are reported to the running test.
// The digest text after one message, Repeat copies fed in 256 KiB pieces as the worker does.
QString HashVector(Digestor& D, const THashVector& V);
// The vector three times in a row, and once more after an abandoned message.
void ExpectRepeatedAndAfterDiscard(Digestor& D, const THashVector& V);
// The vector from misaligned buffers and in random splits (modest sizes only).
void ExpectMisalignedAndSplit(Digestor& D, const THashVector& V, std::mt19937& Rng);
