#pragma once
// The site's star rating: whole stars and the value beside them, both 0 until the rating
// menu first computes them. Never saved; every run starts from 0.
#include "engine/base/Event.h"

struct KostRating {
    static inline int Rating = 0;
    static inline float RatingFloat = 0.0f;
    static inline engine::Event<int, float> OnRatingChanged;

    static void Reset() {
        Rating = 0;
        RatingFloat = 0.0f;
        OnRatingChanged.Clear();
    }
};
