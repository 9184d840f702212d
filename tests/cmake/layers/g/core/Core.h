#pragma once

#include "g/core/lessons/Lessons.h"
