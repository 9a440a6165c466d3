// The generator's terminal dialogue and the order of its phases. Every
// question is answered by one integer on a line of standard input: 1 selects
// the offered action, any other integer declines it. At the end of standard
// input every further question is declined (a notice goes to standard
// error), so a batch run never waits.
#pragma once

namespace duvo::zoneplan {

struct Generator;

// The whole program: expansion questions, then zoneplan().
void run_zoneplan();
// The same on a generator in its fresh state (a caller that runs the
// program many times keeps one and restores it in between).
void run_zoneplan_on(Generator& g);

}  // namespace duvo::zoneplan
