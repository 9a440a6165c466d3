// The one definition of the kinetics state blocks.
#include "workkin.h"

namespace duvo {

Workkini1 workkini1;
Workkin1 workkin1;
Workkin2 workkin2;

}  // namespace duvo
