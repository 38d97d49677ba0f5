// Known-answer vectors kept as data files: tests/data/hash/<type name>.vec, lower case.
//   Ascii = <text>   or   In = <hex>      the message (empty when the value is empty)
//   Repeat = <n>                          optional: the message is n copies of it
//   Out = <hex>                           the expected digest, ends the vector
// Lines starting with "#" and blank lines are ignored.
#pragma once

#include "uHashTypes.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct THashVector {
  QString Source;  // file:line, for failure messages
  QByteArray Message;
  long long Repeat = 1;
  QString Expected;
};

std::vector<THashVector> LoadHashVectors(THashType Type);
// The whole message of a vector (Repeat copies); use only for modest sizes.
QByteArray ExpandMessage(const THashVector& V);
