#pragma once

#include "g/core/Core.h"
