#include "calc/floors/floor_checks.h"

// RunDiaphragmCheck is built in diaphragm_check.cpp, the slab and overturning steps beside it.
