#pragma once

#include "g/area/low/Low.h"
