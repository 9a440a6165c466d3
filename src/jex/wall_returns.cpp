#include "jex/wall_returns.h"

#include "surf/surf.h"
#include "surface/surface.h"
#include "workjexc4.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr6.h"

namespace duvo {

WallReturnTables wall_return_tables() {
  return {workjexr6.STICK.view(), workjexr6.FRACRET.view(), workjexi5.NRETURN.view(), workjexi4.IRETURN.view(),
          workjexc4.CRETURN.view()};
}

void update_wall_returns(WallReturnModel model) {
  const WallReturnTables wall = wall_return_tables();
  switch (model) {
    case WallReturnModel::SurfaceCell:
      surf(wall);
      break;
    case WallReturnModel::SurfaceKinetics:
      rerate_sf(wall);
      break;
  }
}

}  // namespace duvo
