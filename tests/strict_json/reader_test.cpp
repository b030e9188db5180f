#include <gtest/gtest.h>

#include "strict_json/strict_json.h"
