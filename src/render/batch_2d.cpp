#include "render/batch_2d.h"

namespace sf {

namespace {
// Pixels become clip space with y turned over, as GL's y points up: on an 800 by 600 screen, (200,
// 0) goes to (-0.5, 1), on the top edge.
const char* kVs = R"(
in vec2 aPos; in vec2 aUv; in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv; out vec4 vColor;
void main() {
    vUv = aUv; vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
// With uCoverage at 1 the texture's red channel scales alpha and the vertex colour stays as it is;
// otherwise all four channels are multiplied.
const char* kFs = R"(
in vec2 vUv; in vec4 vColor;
uniform sampler2D uTex; uniform int uCoverage;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    oColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";
}  // namespace

bool Batch2d::init(std::string& error) {
    program_ = gl::buildProgram(kVs, kFs, {"aPos", "aUv", "aColor"}, error);
    if (!program_) return false;
    uScreen_ = gl::GetUniformLocation(program_, "uScreen");
    uCoverage_ = gl::GetUniformLocation(program_, "uCoverage");
    uTex_ = gl::GetUniformLocation(program_, "uTex");
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex2d);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    gl::BindVertexArray(0);
    return true;
}

void Batch2d::shutdown() {
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (program_) gl::DeleteProgram(program_);
    vbo_ = vao_ = program_ = 0;
}

void Batch2d::begin(Vec2 screen) {
    screen_ = screen;
    verts_.clear();
    runs_.clear();
    texture_ = 0;
    drawCalls_ = 0;
}

void Batch2d::endRun() {
    // The open run starts where the last closed one ended: after a closed run of 6 vertices, with
    // 18 in verts_, it is first 6, count 12. An empty run is not recorded, so a texture switch
    // with nothing drawn costs no call.
    const size_t first = runs_.empty() ? 0 : runs_.back().first + runs_.back().count;
    if (verts_.size() > first) runs_.push_back({texture_, coverage_, first, verts_.size() - first});
}

void Batch2d::use(GLuint texture, bool coverage) {
    if (texture == texture_ && coverage == coverage_) return;
    endRun();
    texture_ = texture;
    coverage_ = coverage;
}

void Batch2d::tri(const Vertex2d& a, const Vertex2d& b, const Vertex2d& c) {
    verts_.push_back(a);
    verts_.push_back(b);
    verts_.push_back(c);
}

void Batch2d::quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 t0, Vec2 t1, Vec2 t2, Vec2 t3, Color c) {
    const Vertex2d v0{p0.x, p0.y, t0.x, t0.y, c.r, c.g, c.b, c.a}, v1{p1.x, p1.y, t1.x, t1.y, c.r, c.g, c.b, c.a},
        v2{p2.x, p2.y, t2.x, t2.y, c.r, c.g, c.b, c.a}, v3{p3.x, p3.y, t3.x, t3.y, c.r, c.g, c.b, c.a};
    tri(v0, v1, v2);
    tri(v0, v2, v3);
}

void Batch2d::rect(Vec2 mn, Vec2 mx, Color c, Vec2 uvMin, Vec2 uvMax) {
    quad(mn, {mx.x, mn.y}, mx, {mn.x, mx.y}, uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}, c);
}

void Batch2d::flush() {
    endRun();
    std::erase_if(runs_, [](const Run& r) { return !r.texture; });  // drawn with no texture chosen: nothing
    if (!runs_.empty()) {
        gl::UseProgram(program_);
        gl::Uniform2f(uScreen_, screen_.x, screen_.y);
        gl::Uniform1i(uTex_, 0);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindVertexArray(vao_);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
        gl::streamData(GL_ARRAY_BUFFER, verts_.size() * sizeof(Vertex2d), verts_.data());
        // Only what changes between runs is set again.
        GLuint bound = 0;
        int coverage = -1;
        for (const Run& r : runs_) {
            if (r.texture != bound) gl::BindTexture(GL_TEXTURE_2D, bound = r.texture);
            if (static_cast<int>(r.coverage) != coverage) gl::Uniform1i(uCoverage_, coverage = r.coverage);
            gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
            ++drawCalls_;
        }
        gl::BindVertexArray(0);
    }
    verts_.clear();
    runs_.clear();
}

}  // namespace sf
