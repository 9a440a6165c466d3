// The aerosol model, of which this build holds only the placeholder.
#pragma once

namespace duvo {

// Returns at once when IAEROSOL is 0; otherwise reports that the aerosol
// model is not part of this build and stops the run. MODE is ignored.
void aerosol_subs(int MODE);

}  // namespace duvo
