#include <gtest/gtest.h>

#include "ClimateYear.h"
