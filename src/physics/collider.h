#pragma once
// Collision shapes carried by objects. A collider with no Rigidbody on its object or a parent is
// static level geometry; one under a Rigidbody moves with it. The object's layer is its collision
// layer, its lossy scale scales the shape.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <LinearMath/btTransform.h>

#include "engine/registry.h"
#include "physics/pose.h"

class btCollisionShape;
class btCollisionObject;

namespace sf {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);

    // The body this collider moves with (on its object or a parent), or nullptr for static geometry.
    Rigidbody* attachedRigidbody() const { return body_; }
    // Whether the world holds a shape for it (false while pending or when its data is broken).
    bool inWorld() const { return home_ != Home::None; }

    // World-space centre and rotation of the shape for a pose of its object.
    Pose frame(const Pose& objectPose) const;

    // Values that rebuild the shape when they change.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey shapeKey() const = 0;
    // The shape at a lossy scale; nullptr with `error` set when the data can't make one.
    virtual std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, std::string& error) const = 0;
    // World-space triangles for the navigation build. `solid`: walkable geometry (boxes and meshes);
    // other shapes give their bounding box, which only blocks.
    virtual void navTriangles(const Pose& objectPose, std::vector<float>& verts, std::vector<int>& tris) const = 0;
    virtual bool walkableGeometry() const { return false; }
    // Meshes never join a moving body's compound shape; they follow their transform instead.
    virtual bool compoundable() const { return true; }

    static void bind(Binder<Collider>& b);

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Tells the world the shape data changed, so the next query or step rebuilds it.
    void changed();

    Vec3 center_{0};
    bool isTrigger_ = false;

private:
    friend class PhysicsWorld;
    enum class Home { None, Static, Ghost, Body };
    PhysicsWorld* world_ = nullptr;
    int liveIndex_ = -1;
    bool pending_ = false;       // waits for the world to give it a home
    bool broken_ = false;        // its data made no shape (reported once per change)
    Home home_ = Home::None;
    Rigidbody* body_ = nullptr;  // attached body (a compound child when home_ is Body)
    int child_ = -1;             // index in the body's compound shape
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static object or trigger ghost
    Pose pose_;                  // object pose at the last sync
    ShapeKey key_{};
    btTransform childTransform_;  // pose within the body's compound
};

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, std::string& error) const override;
    void navTriangles(const Pose& objectPose, std::vector<float>& verts, std::vector<int>& tris) const override;
    bool walkableGeometry() const override { return true; }
    static void bind(Binder<BoxCollider>& b);

private:
    Vec3 size_{1};
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, std::string& error) const override;
    void navTriangles(const Pose& objectPose, std::vector<float>& verts, std::vector<int>& tris) const override;
    static void bind(Binder<SphereCollider>& b);

private:
    float radius_ = 0.5f;
};

// A capsule along one local axis (direction 0 = x, 1 = y, 2 = z); height includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, std::string& error) const override;
    void navTriangles(const Pose& objectPose, std::vector<float>& verts, std::vector<int>& tris) const override;
    static void bind(Binder<CapsuleCollider>& b);

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// A static triangle mesh: `vertices` in local space, `triangles` three indices per triangle.
class MeshCollider : public Collider {
public:
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, std::string& error) const override;
    void navTriangles(const Pose& objectPose, std::vector<float>& verts, std::vector<int>& tris) const override;
    bool walkableGeometry() const override { return true; }
    bool compoundable() const override { return false; }
    static void bind(Binder<MeshCollider>& b);

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    unsigned revision_ = 0;
};

}  // namespace sf
