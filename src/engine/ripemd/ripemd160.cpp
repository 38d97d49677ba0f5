// RIPEMD-160: the portable block function, the kernel table and the digestor.
#include "ripemd160.h"

#include "kernel_table.h"
#include "ripemd_compress.h"

void Ripemd160CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  RipemdCompress::Ripemd160(state, data, blocks);
}

// The size and the list must change together: 1 stands for the portable entry,
// DIGESTOR_ACCEL_COUNT(1) for the accelerated one.
constinit KernelTable<BlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> Ripemd160Kernels(
    "RIPEMD-160", {htRIPEMD160},
    {{
        DIGESTOR_ACCEL_KERNEL("bmi1", Ripemd160CompressBmi, CpuFeatures().bmi1&& CpuFeatures().bmi2){
            "portable", Ripemd160CompressPortable, AlwaysAvailable},
    }});

// Update and Final each ask once and use the function they get for that whole call.
BlockFunction32 Ripemd160Traits::Compressor() { return Ripemd160Kernels.Function(); }

template class MdDigestor<Ripemd160Traits>;
