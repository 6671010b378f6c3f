// Test targets: the common headers plus GoogleTest and readable Qt values in its output.
#pragma once
#include "pch.h"
#ifdef __cplusplus
#include <gtest/gtest.h>
#include "platform/testing/QtPrinters.h"
#endif
