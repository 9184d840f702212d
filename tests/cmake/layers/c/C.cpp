#include "c/C.h"

#include "a/A.h"
#include "tests/outside/Ignored.h"
