// Headers compiled once for the window tests (precompiled header).
#include "ui.h"
#include <QTest>
#include <gtest/gtest.h>
