#pragma once
// The site's star rating: whole stars and the value beside them, both 0 until the rating
// menu first computes them. Never saved; every run starts from 0.
#include "engine/base/PerRun.h"

struct KostRating {
    static inline engine::PerRun<int> Rating;
    static inline engine::PerRun<float> RatingFloat;
    static inline engine::PerRunEvent<int, float> OnRatingChanged;
};
