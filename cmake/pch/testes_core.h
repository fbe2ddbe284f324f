// Headers compiled once for the business tests (precompiled header).
#include "core.h"
#include <QTest>
#include <gtest/gtest.h>
