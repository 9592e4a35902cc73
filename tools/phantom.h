// The Shepp–Logan head phantom: no sample image ships with the suite, so users,
// the demo, the benchmarks and the program tests make their reference images.
#pragma once

#include <vector>

// width × height image, row-major with x fastest; x runs from −1 (left) to +1,
// y from +1 (row 0) to −1, sampled at the pixel centres. Values are the sums of
// the intensities of the ellipses that contain the pixel centre.
std::vector<double> make_phantom_2d(int width, int height);

// width × height × depth volume in the 3-D ellipsoid form of the table, z from
// −1 (slice 0) to +1; the slice through z = 0 shows the head as the image does.
std::vector<double> make_phantom_3d(int width, int height, int depth);
