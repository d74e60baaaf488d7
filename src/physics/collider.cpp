/*
 * Turns collider data into Bullet shapes for physics and into world-space triangles for
 * navigation. Setters store a value and mark the world dirty through changed, while shapeKey
 * gathers the values that decide whether a shape must be rebuilt. buildShape bakes the scale into
 * the shape but leaves out the centre, which frame applies together with the object's pose.
 * Enabling a collider registers it with the world; disabling, destroying or destructing it takes
 * it out again.
 */
#include "physics/collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "physics/physics_world.h"

namespace sf {

namespace {

float maxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Twelve triangles of a box, wound so that (b - a) x (c - a) points out of the box.
void appendBox(Vec3 centre, Quat rotation, Vec3 half, std::vector<float>& verts, std::vector<int>& tris) {
    // The lists may already hold other geometry, so the new indices start after the vertices
    // present.
    const int base = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index pick the sign of x, y and z: corner 5 is (+x, -y, +z).
        const Vec3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        const Vec3 w = centre + rotation * local;
        verts.insert(verts.end(), {w.x, w.y, w.z});
    }
    // Each face as four corner indices around it; the winding is fixed below from the face normal.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    auto corner = [&](int k) {
        const size_t i = static_cast<size_t>(base + k) * 3;
        return Vec3(verts[i], verts[i + 1], verts[i + 2]);
    };
    for (const auto& f : faces) {
        // Splits the face along the diagonal from its first to its third corner.
        for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            const Vec3 a = corner(t[0]), b = corner(t[1]), c = corner(t[2]);
            const Vec3 n = glm::cross(b - a, c - a);
            const Vec3 out = (a + b + c) / 3.0f - centre;
            // A normal facing the centre means the last two corners must swap. For half extents of
            // 1, corners 0, 2, 6 give the normal (4, 0, 0) on the -x face, so they are stored as
            // 0, 6, 2.
            if (glm::dot(n, out) >= 0) tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
            else tris.insert(tris.end(), {base + t[0], base + t[2], base + t[1]});
        }
    }
}

// A triangle mesh that owns the vertex and index data it was built from.
struct MeshStorage {
    // Bullet's array keeps raw pointers into both vectors instead of copying them, so neither may
    // be resized while the shape lives.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    MeshStorage(std::vector<btScalar> v, std::vector<int> i) : vertices(std::move(v)), indices(std::move(i)) {
        btIndexedMesh m;
        m.m_numTriangles = static_cast<int>(indices.size() / 3);
        m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        m.m_triangleIndexStride = 3 * sizeof(int);
        m.m_numVertices = static_cast<int>(vertices.size() / 3);
        m.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        m.m_vertexStride = 3 * sizeof(btScalar);
        array.addIndexedMesh(m, PHY_INTEGER);
    }
};

// Bases are built in the order listed and destroyed in reverse. MeshStorage must come first,
// because the Bullet constructor reads the triangles at once to build its tree.
class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
public:
    OwnedMeshShape(std::vector<btScalar> v, std::vector<int> i)
        : MeshStorage(std::move(v), std::move(i)), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

// ---- Collider ------------------------------------------------------------------------------------

Collider::Collider() = default;

Collider::~Collider() {
    // Leaves the world before the shape and collision object members are destroyed.
    if (world_) world_->removeCollider(*this);
}

void Collider::setCenter(Vec3 c) {
    center_ = c;
    changed();
}

void Collider::setIsTrigger(bool on) {
    isTrigger_ = on;
    changed();
}

void Collider::changed() {
    // A collider in no world has nothing to mark.
    if (world_) world_->markDirty();
}

Pose Collider::frame(const Pose& o) const {
    // Scales the centre, then rotates it, then moves it: a centre of (0, 1, 0) at scale 2 on an
    // unrotated object lies 2 above its position.
    return {o.position + o.rotation * (o.scale * center_), o.rotation, o.scale};
}

void Collider::onEnable() {
    if (hasPhysics()) physics().addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (world_) world_->removeCollider(*this);
}

void Collider::bind(Binder<Collider>& b) {
    b.field("center", &Collider::center_);
    b.field("isTrigger", &Collider::isTrigger_);
}

// ---- BoxCollider ---------------------------------------------------------------------------------

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    changed();
}

Collider::ShapeKey BoxCollider::shapeKey() const {
    // The trailing zero only pads the key to its eight values.
    return {size_.x, size_.y, size_.z, center_.x, center_.y, center_.z, isTrigger_ ? 1.0f : 0.0f, 0};
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(Vec3 scale, std::string&) const {
    // A mirrored scale gives a negative size, hence the absolute value. The floor keeps a flat box
    // from having zero thickness: a size of 2 at scale -3 gives 3, and a size of 0 gives 0.001.
    const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-3f));
    return std::make_unique<btBoxShape>(toBt(half));
}

void BoxCollider::navTriangles(const Pose& o, std::vector<float>& verts, std::vector<int>& tris) const {
    const Pose f = frame(o);
    appendBox(f.position, f.rotation, glm::abs(size_ * o.scale) * 0.5f, verts, tris);
}

void BoxCollider::bind(Binder<BoxCollider>& b) { b.field("size", &BoxCollider::size_); }

// ---- SphereCollider ------------------------------------------------------------------------------

void SphereCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

Collider::ShapeKey SphereCollider::shapeKey() const {
    return {radius_, 0, 0, center_.x, center_.y, center_.z, isTrigger_ ? 1.0f : 0.0f, 0};
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(Vec3 scale, std::string&) const {
    // A sphere can't stretch along one axis, so the largest scale wins: radius 0.5 at scale (1, 2,
    // 1) becomes 1.
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * maxAbs(scale), 1e-3f));
}

void SphereCollider::navTriangles(const Pose& o, std::vector<float>& verts, std::vector<int>& tris) const {
    const float r = std::fabs(radius_) * maxAbs(o.scale);
    // The bounding cube stays aligned with the world axes, since turning a sphere changes nothing.
    appendBox(frame(o).position, Quat(1, 0, 0, 0), Vec3(r), verts, tris);
}

void SphereCollider::bind(Binder<SphereCollider>& b) { b.field("radius", &SphereCollider::radius_); }

// ---- CapsuleCollider -----------------------------------------------------------------------------

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    changed();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    changed();
}

Collider::ShapeKey CapsuleCollider::shapeKey() const {
    return {radius_, height_, float(direction_), center_.x, center_.y, center_.z, isTrigger_ ? 1.0f : 0.0f, 0};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(Vec3 scale, std::string& error) const {
    if (direction_ < 0 || direction_ > 2) {
        error = "direction is " + std::to_string(direction_) + ", expected 0 (x), 1 (y) or 2 (z)";
        return nullptr;
    }
    // `a` is the capsule's long axis and the other two follow cyclically: direction 1 gives b = 2
    // and c = 0. The radius scales with the larger of those two, the height with `a` alone.
    const int a = direction_, b = (a + 1) % 3, c = (a + 2) % 3;
    const float r = std::max(std::fabs(radius_) * std::max(std::fabs(scale[b]), std::fabs(scale[c])), 1e-3f);
    // Bullet takes the length between the cap centres, while height_ includes both caps: height 2
    // with radius 0.5 leaves 1. A height within the two caps gives 0, which is a plain sphere.
    const float cylinder = std::max(std::fabs(height_ * scale[a]) - 2 * r, 0.0f);
    if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void CapsuleCollider::navTriangles(const Pose& o, std::vector<float>& verts, std::vector<int>& tris) const {
    // There is no error to report here, so a bad direction is clamped to keep the indexing within
    // the vector.
    const int a = std::clamp(direction_, 0, 2), b = (a + 1) % 3, c = (a + 2) % 3;
    const float r = std::fabs(radius_) * std::max(std::fabs(o.scale[b]), std::fabs(o.scale[c]));
    Vec3 half(r);
    // The half length already includes a cap and never drops below the radius: height 2 with
    // radius 0.5 gives 1.
    half[a] = std::max(std::fabs(height_ * o.scale[a]) * 0.5f, r);
    const Pose f = frame(o);
    appendBox(f.position, f.rotation, half, verts, tris);
}

void CapsuleCollider::bind(Binder<CapsuleCollider>& b) {
    b.field("radius", &CapsuleCollider::radius_);
    b.field("height", &CapsuleCollider::height_);
    b.field("direction", &CapsuleCollider::direction_);
}

// ---- MeshCollider --------------------------------------------------------------------------------

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Changes the key even when the new mesh has the same number of vertices and indices as the
    // old one.
    ++revision_;
    changed();
}

Collider::ShapeKey MeshCollider::shapeKey() const {
    return {float(revision_), float(vertices_.size()), float(triangles_.size()), center_.x, center_.y, center_.z,
            isTrigger_ ? 1.0f : 0.0f, 0};
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(Vec3 scale, std::string& error) const {
    if (triangles_.empty()) return error = "triangles is empty", nullptr;
    if (triangles_.size() % 3 != 0)
        return error = "triangles has " + std::to_string(triangles_.size()) + " indices, not a multiple of 3", nullptr;
    for (size_t i = 0; i < triangles_.size(); ++i) {
        const int t = triangles_[i];
        // Bullet reads vertices through these indices without checking them, so one bad index
        // refuses the whole mesh.
        if (t < 0 || t >= static_cast<int>(vertices_.size()))
            return error = "triangles[" + std::to_string(i) + "] is " + std::to_string(t) + ", outside the " +
                           std::to_string(vertices_.size()) + " vertices",
                   nullptr;
    }
    std::vector<btScalar> v;
    v.reserve(vertices_.size() * 3);
    for (const Vec3& p : vertices_) {
        const Vec3 s = p * scale;
        v.insert(v.end(), {s.x, s.y, s.z});
    }
    // The scaled vertices are handed over, while the indices are copied because the collider still
    // needs its own.
    return std::make_unique<OwnedMeshShape>(std::move(v), triangles_);
}

void MeshCollider::navTriangles(const Pose& o, std::vector<float>& verts, std::vector<int>& tris) const {
    // All the data is checked before anything is appended, so a broken mesh leaves the caller's
    // lists untouched.
    if (triangles_.size() % 3 != 0) return;
    for (int t : triangles_)
        if (t < 0 || t >= static_cast<int>(vertices_.size())) return;
    const Pose f = frame(o);
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& p : vertices_) {
        const Vec3 w = f.position + f.rotation * (p * o.scale);
        verts.insert(verts.end(), {w.x, w.y, w.z});
    }
    // Shifts the mesh's own indices past the earlier vertices: with 8 already in the list, index 2
    // becomes 10.
    for (int t : triangles_) tris.push_back(base + t);
}

void MeshCollider::bind(Binder<MeshCollider>& b) {
    b.field("vertices", &MeshCollider::vertices_);
    b.field("triangles", &MeshCollider::triangles_);
}

}  // namespace sf
