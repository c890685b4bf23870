/*
 * Gives each object an id and a shared anchor, and routes destruction to the Runtime.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), instanceId_(NextInstanceId()) {
    anchor_->object = this;
}

Object::~Object() { Invalidate(); }

void Object::Invalidate() {
    if (anchor_) anchor_->object = nullptr;
}

void Object::Destroy(Object* object) {
    if (!object || object->destroying_) return;
    // Set before queueing, so a repeated Destroy returns above and the object is queued once.
    object->destroying_ = true;
    Runtime::Current().QueueDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    Runtime::Current().DestroyNow(object);
}

}  // namespace engine
