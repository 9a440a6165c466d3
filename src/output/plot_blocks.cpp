#include "output/plot_blocks.h"

#include "workjexi1.h"
#include "workjexi2.h"

namespace duvo {

PlotRange plot_cell_range() {
  const Workjexi2& i2 = workjexi2;
  return {i2.IRMIN, i2.IRMAX, i2.IZMIN, i2.IZMAX};
}
PlotRange plot_point_range() { return {1, workjexi1.IRBINS, 1, workjexi1.IZBINS}; }
PlotRange plot_range(int code) { return code == 2 ? plot_cell_range() : plot_point_range(); }

std::string tecplot_name(std::string name) {
  for (std::size_t n = 0; n < name.size() && n < 10; ++n)
    if (name[n] == '^') name[n] = '+';
  return name;
}

}  // namespace duvo
