#pragma once
// The search components' modal options windows, driven through WhenShown.

#include "TextFinderFixture.h"
#include "editing/search/ecFindTextDlg.h"
#include "editing/search/ecSearchBox.h"

#include "WhenShown.h"
