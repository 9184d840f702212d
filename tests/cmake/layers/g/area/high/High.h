#pragma once

#include "g/mid/Mid.h"
