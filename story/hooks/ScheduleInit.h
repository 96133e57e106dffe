#pragma once
// The gameplay scene's repeating-timer service: the core library's Schedule, placed as it is.
#include "core/core/Schedule.h"

class ScheduleInit : public Schedule {};
