#pragma once

#include "b2/B2.h"
