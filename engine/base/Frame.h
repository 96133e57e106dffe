#pragma once
// Older spelling of the Runtime header.
#include "engine/base/Runtime.h"
