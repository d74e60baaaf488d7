/*
 * Cuts a rectangle down to its filled share and returns it as a flat list of triangles. Picture
 * coordinates are worked out from the position within the whole rect, so a partial fill crops the
 * picture instead of squeezing it. Straight fills are one smaller rect of two triangles, while a
 * radial fill is a fan around the centre. A rect without width or height gives an empty list.
 */
#include "render/ui_fill.h"

#include <algorithm>
#include <cmath>

namespace sf {

namespace {
FillVertex at(Vec2 p, Vec2 size) {
    return {p, {size.x > 0 ? p.x / size.x : 0, size.y > 0 ? 1 - p.y / size.y : 0}};
}

void rect(std::vector<FillVertex>& out, Vec2 mn, Vec2 mx, Vec2 size) {
    const FillVertex a = at(mn, size), b = at({mx.x, mn.y}, size), c = at(mx, size), d = at({mn.x, mx.y}, size);
    out.insert(out.end(), {a, b, c, a, c, d});
}
}  // namespace

std::vector<FillVertex> fillTriangles(std::string_view method, float amount, Vec2 size) {
    std::vector<FillVertex> out;
    const float f = std::clamp(amount, 0.0f, 1.0f);
    if (size.x <= 0 || size.y <= 0) return out;
    if (method == "horizontal") {
        if (f > 0) rect(out, {0, 0}, {size.x * f, size.y}, size);
    } else if (method == "vertical") {
        if (f > 0) rect(out, {0, 0}, {size.x, size.y * f}, size);
    } else if (method == "radial") {
        if (f <= 0) return out;
        const Vec2 c = size * 0.5f;
        const float end = f * 6.2831853f;
        const float corner = std::atan2(c.x, c.y);
        // Angles clockwise from the top: regular steps plus the corners, so the edge stays straight.
        std::vector<float> angles;
        const int steps = 48;
        for (int i = 0; i <= steps; ++i) angles.push_back(end * static_cast<float>(i) / steps);
        // For a 200 by 100 rect corner is atan2(100, 50), about 1.107 radians, so a quarter fill
        // (end about 1.571) takes in only the top right corner.
        for (float a : {corner, 3.14159265f - corner, 3.14159265f + corner, 6.2831853f - corner})
            if (a < end) angles.push_back(a);
        std::sort(angles.begin(), angles.end());
        // Follows a ray from the centre to whichever side it meets first; 1e30 rules out a side
        // the ray runs parallel to.
        auto edge = [&](float a) {
            const Vec2 d{std::sin(a), std::cos(a)};
            const float tx = std::abs(d.x) > 1e-6f ? c.x / std::abs(d.x) : 1e30f;
            const float ty = std::abs(d.y) > 1e-6f ? c.y / std::abs(d.y) : 1e30f;
            return c + d * std::min(tx, ty);
        };
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            // A corner that falls on a regular step would add a triangle of no width.
            if (angles[i + 1] - angles[i] < 1e-6f) continue;
            out.push_back(at(c, size));
            // Clockwise on screen is counter-clockwise-negative in y-up space; keep the order consistent.
            out.push_back(at(edge(angles[i + 1]), size));
            out.push_back(at(edge(angles[i]), size));
        }
    } else {
        rect(out, {0, 0}, size, size);
    }
    return out;
}

float trianglesArea(const std::vector<FillVertex>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vec2 u = t[i + 1].pos - t[i].pos, v = t[i + 2].pos - t[i].pos;
        // The absolute value makes the winding order irrelevant; overlapping triangles count
        // twice.
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

}  // namespace sf
