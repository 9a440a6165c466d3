#include "high/high.h"
#include "low/low.h"
int main() { return low_value() + high_value(); }
