#pragma once
// Screen-space triangles in pixels (y down): the UI, touch controls and the frame-time overlay all
// draw through it. A frame's triangles go up in one buffer at the end, one draw per run of a texture.
#include <string>
#include <vector>

#include "engine/math.h"
#include "render/gl_api.h"

namespace sf {

struct Vertex2d {
    float x, y, u, v;
    float r, g, b, a;
};

class Batch2d {
public:
    bool init(std::string& error);
    void shutdown();
    // Starts a frame for a drawable of this size.
    void begin(Vec2 screen);
    // Switches texture (and whether it holds coverage only, as font atlases do) for what follows.
    void use(GLuint texture, bool coverage);
    // Adds a triangle or a quad (corners in order around it).
    void tri(const Vertex2d& a, const Vertex2d& b, const Vertex2d& c);
    void quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3, Color c);
    void rect(Vec2 min, Vec2 max, Color c, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
    // Draws everything added since begin (or the last flush), in order.
    void flush();
    int drawCalls() const { return drawCalls_; }

private:
    // Triangles [first, first + count) of verts_ with one texture.
    struct Run {
        GLuint texture;
        bool coverage;
        size_t first, count;
    };
    void endRun();
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint uScreen_ = -1, uCoverage_ = -1, uTex_ = -1;
    GLuint texture_ = 0;
    bool coverage_ = false;
    Vec2 screen_{1, 1};
    std::vector<Vertex2d> verts_;
    std::vector<Run> runs_;
    int drawCalls_ = 0;
};

}  // namespace sf
