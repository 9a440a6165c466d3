// zoneplan: the mesh generator. Reads the material map zoneplan.dat in the
// working directory, asks its questions on standard input and writes the
// mesh file zoneplan.out (or, on request, repair.dat).
#include "common/errors.h"
#include "zoneplan/dialogue.h"

int main() { return duvo::run_program(duvo::zoneplan::run_zoneplan, "zoneplan"); }
