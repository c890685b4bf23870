#pragma once
// Small builders for 2D physics tests: balls, boxes, strips, and a component that records the
// contact calls it receives.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::testing {

constexpr float kStep = 0.02f;

// A runtime stepping one fixed step of 0.02 s per frame.
struct PhysicsRuntime {
    Runtime rt;
    PhysicsRuntime() { rt.SetFixedFrameTime(kStep); }
    void Frames(int n) { rt.RunFrames(n); }
};

inline Entik* MakeBall(Vector2 at, float radius = 0.5f, const std::string& name = "Ball") {
    Entik* e = Entik::Create(name);
    e->transform()->set_position(Vector3(at));
    e->AddComponent<CircleCollider2D>()->set_radius(radius);
    e->AddComponent<Rigidbody2D>();
    return e;
}

// A collider without a body: static.
inline Entik* MakeStaticBox(Vector2 center, Vector2 size, const std::string& name = "Ground") {
    Entik* e = Entik::Create(name);
    e->transform()->set_position(Vector3(center));
    e->AddComponent<BoxCollider2D>()->set_size(size);
    return e;
}

inline Rigidbody2D* BodyOf(Entik* e) { return e->GetComponent<Rigidbody2D>(); }
inline Vector2 PositionOf(Entik* e) { return e->transform()->position().xy(); }

// The outline a drawn line hands its polygon collider: the strip of width `width` around the
// points (corners A = p - h, B = p + h, h the half-width normal), walked as the strip mesh's
// vertex list is read (forward pass Dk, Ak+1, Ak+1, Ck+1, Bk+1, Dk; backward pass Dk+1, Ck+1,
// Dk+1, Bk+1, Dk+1, Ak), with a depth of zero so D = A and C = B in the plane.
inline std::vector<Vector2> StripOutline(const std::vector<Vector2>& points, float width) {
    size_t n = points.size();
    std::vector<Vector2> a(n), b(n);
    for (size_t j = 0; j < n; ++j) {
        Vector2 d = (j > 0 ? points[j] - points[j - 1] : Vector2{}) + (j + 1 < n ? points[j + 1] - points[j] : Vector2{});
        d = d.normalized();
        Vector2 h{-d.y * width * 0.5f, d.x * width * 0.5f};
        a[j] = points[j] - h;
        b[j] = points[j] + h;
    }
    std::vector<Vector2> path;
    for (size_t k = 0; k + 1 < n; ++k) {
        for (Vector2 v : {a[k], a[k + 1], a[k + 1], b[k + 1], b[k + 1], a[k]}) path.push_back(v);
    }
    for (size_t k = n - 1; k-- > 0;) {
        for (Vector2 v : {a[k + 1], b[k + 1], a[k + 1], b[k + 1], a[k + 1], a[k]}) path.push_back(v);
    }
    return path;
}

// Records every contact call with what it carried.
struct ContactRecorder : Component {
    VORRO_COMPONENT(ContactRecorder)

    struct Call {
        std::string hook;
        Ref<Collider2D> other;
        Ref<Collider2D> self;
        Ref<Rigidbody2D> otherBody;
        Ref<Rigidbody2D> selfBody;
        Ref<Entik> otherEntik;
        Vector2 relativeVelocity;
        std::vector<ContactPoint2D> points;
    };
    std::vector<Call> calls;
    std::function<void(const Collision2D&)> onCollisionEnter;
    std::function<void(Collider2D&)> onTriggerEnter;

    int Count(const std::string& hook) const {
        int n = 0;
        for (auto& c : calls) n += c.hook == hook;
        return n;
    }
    const Call* First(const std::string& hook) const {
        for (auto& c : calls)
            if (c.hook == hook) return &c;
        return nullptr;
    }

    void Record(const std::string& hook, const Collision2D& c) {
        calls.push_back({hook, c.collider(), c.otherCollider(), c.rigidbody(), c.otherRigidbody(), c.entik(),
                         c.relativeVelocity(), c.contacts()});
    }
    void Record(const std::string& hook, Collider2D& other) {
        Call call;
        call.hook = hook;
        call.other = &other;
        call.otherEntik = other.entik();
        calls.push_back(call);
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Record("CollisionEnter", c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Record("CollisionStay", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Record("CollisionExit", c); }
    void OnTriggerEnter2D(Collider2D& other) override {
        Record("TriggerEnter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay2D(Collider2D& other) override { Record("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Record("TriggerExit", other); }
};

}  // namespace engine::testing
