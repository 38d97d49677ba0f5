// RIPEMD-128: the portable block function, the kernel table and the digestor.
#include "ripemd128.h"

#include "kernel_table.h"
#include "ripemd_compress.h"

void Ripemd128CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  RipemdCompress::Ripemd128(state, data, blocks);
}

// The array size counts the portable entry as 1 and the accelerated one through
// DIGESTOR_ACCEL_COUNT(1), so a further entry needs the size changed with it.
constinit KernelTable<BlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> Ripemd128Kernels(
    "RIPEMD-128", {htRIPEMD128},
    {{
        DIGESTOR_ACCEL_KERNEL("bmi1", Ripemd128CompressBmi, CpuFeatures().bmi1&& CpuFeatures().bmi2){
            "portable", Ripemd128CompressPortable, AlwaysAvailable},
    }});

// MdDigestor asks once per Update and once per Final.
BlockFunction32 Ripemd128Traits::Compressor() { return Ripemd128Kernels.Function(); }

template class MdDigestor<Ripemd128Traits>;
