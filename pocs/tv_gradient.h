// Gradient of the smoothed total variation of a real image, scaled by 0.01:
// the descent step of the TV+POCS iteration and the TV term of the
// conjugate-gradient objective.
#pragma once

// out[y·width + x] = 0.01 · ∂/∂u(x, y) of the sum over all pixels of
// sqrt(Dx² + Dy² + 1e-8), forward differences wrapping at all four edges.
// out and u are distinct arrays of width · height doubles; every element of out
// is written. Nothing is written when width or height is 0 or negative.
void compute_tv_gradient(double* out, const double* u, int width, int height);
