#include "uDigestorMD.h"

// The three digestors are instantiated here once for the whole program.
template class TDigestorMDBase<mdv2>;
template class TDigestorMDBase<mdv4>;
template class TDigestorMDBase<mdv5>;
