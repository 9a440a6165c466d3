// Placeholder: replaced by the namelist implementation.
#include "common/namelist.h"

#include "common/errors.h"

namespace duvo {
bool read_namelist(int, std::string_view, std::span<const NmlBinding>, bool) { throw IoError("namelist not built"); }
void write_namelist(int, std::string_view, std::span<const NmlBinding>) { throw IoError("namelist not built"); }
}  // namespace duvo
