#pragma once

#include "b1/B1.h"
#include "c/C.h"
#include <vector>
