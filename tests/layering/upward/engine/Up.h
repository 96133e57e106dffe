#pragma once
#include "engine/base/Log.h"
#include "core/core/Instance.h"
