#include <gtest/gtest.h>

#include "whatif/sweep.h"
