// duvo: the plasma equipment simulator. Reads jex.nam, jex.dat and the mesh
// file in the working directory and writes the report jex.out.
#include "common/errors.h"
#include "jex/jex_main.h"

int main() { return duvo::run_program(duvo::jex); }
