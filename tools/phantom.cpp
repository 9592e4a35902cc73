#include "phantom.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

// The published table: centre, semi-axes, rotation (degrees), intensity.
struct ellipse {
    double x0, y0, a, b, phi, intensity;
};

constexpr ellipse SHEPP_LOGAN[] = {
    {0.0, 0.0, 0.69, 0.92, 0.0, 2.0},       {0.0, -0.0184, 0.6624, 0.874, 0.0, -0.98},
    {0.22, 0.0, 0.11, 0.31, -18.0, -0.02},  {-0.22, 0.0, 0.16, 0.41, 18.0, -0.02},
    {0.0, 0.35, 0.21, 0.25, 0.0, 0.01},     {0.0, 0.1, 0.046, 0.046, 0.0, 0.01},
    {0.0, -0.1, 0.046, 0.046, 0.0, 0.01},   {-0.08, -0.605, 0.046, 0.023, 0.0, 0.01},
    {0.0, -0.605, 0.023, 0.023, 0.0, 0.01}, {0.06, -0.605, 0.023, 0.046, 0.0, 0.01},
};

// The ellipsoid form: the same ellipses given a z centre and a z semi-axis.
struct ellipsoid_extent {
    double z0, c;
};

constexpr ellipsoid_extent SHEPP_LOGAN_3D[] = {
    {0.0, 0.81},  {0.0, 0.78},  {0.0, 0.22}, {0.0, 0.28}, {-0.15, 0.41},
    {0.25, 0.05}, {0.25, 0.05}, {0.0, 0.05}, {0.0, 0.02}, {0.0, 0.02},
};

// Pixel-centre coordinate of index i on an axis of n points, from −1 to +1.
double axis_position(int i, int n) { return (2.0 * i + 1.0) / n - 1.0; }

// Squared normalised in-plane radius of (x, y) for the ellipse e.
double plane_radius2(const ellipse& e, double x, double y) {
    const double angle = e.phi * std::numbers::pi / 180.0;
    const double dx = x - e.x0;
    const double dy = y - e.y0;
    const double u = dx * std::cos(angle) + dy * std::sin(angle);
    const double v = -dx * std::sin(angle) + dy * std::cos(angle);
    return (u * u) / (e.a * e.a) + (v * v) / (e.b * e.b);
}

}  // namespace

std::vector<double> make_phantom_3d(int width, int height, int depth) {
    std::vector<double> volume(static_cast<std::size_t>(width) * height * depth, 0.0);
    for (int z = 0; z < depth; ++z) {
        // A single slice is the image itself (z = 0).
        const double pz = depth == 1 ? 0.0 : axis_position(z, depth);
        for (int y = 0; y < height; ++y) {
            const double py = -axis_position(y, height);
            for (int x = 0; x < width; ++x) {
                const double px = axis_position(x, width);
                double value = 0.0;
                for (std::size_t e = 0; e < std::size(SHEPP_LOGAN); ++e) {
                    const ellipsoid_extent& ez = SHEPP_LOGAN_3D[e];
                    const double dz = depth == 1 ? 0.0 : (pz - ez.z0) / ez.c;
                    if (plane_radius2(SHEPP_LOGAN[e], px, py) + dz * dz <= 1.0) value += SHEPP_LOGAN[e].intensity;
                }
                volume[(static_cast<std::size_t>(z) * height + y) * width + x] = value;
            }
        }
    }
    return volume;
}

std::vector<double> make_phantom_2d(int width, int height) { return make_phantom_3d(width, height, 1); }
