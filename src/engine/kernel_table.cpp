// The list of every kernel table, for the tests that run each code path and for reports.
#include "kernel_table.h"

std::span<KernelSwitch* const> KernelTables() {
  static KernelSwitch* const tables[] = {&CRC32Kernels,     &MD2Kernels,    &MD4Kernels,    &MD5Kernels,
                                         &SHA1Kernels,      &Sha256Kernels, &Sha512Kernels, &Ripemd128Kernels,
                                         &Ripemd160Kernels, &Blake3Kernels};
  return tables;
}
