#pragma once

#include "b1/B1.h"
#include "d/D.h"
