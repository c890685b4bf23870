/*
 * Runs a whole frame from OnRender: stats are reset and the backend's frame opened, the enabled
 * cameras are drawn in order, the overlay passes run over them, then the frame is closed and its
 * stats published. For a camera, its area is cleared, visible renderers add triangles to a
 * CameraPass kept for that camera, and the pass is flushed before post effects read the image
 * back. Objects are registered through Ref, so entries whose object is gone are skipped. Pooled
 * textures carry images between effects; their age is counted in framesRendered_, which advances
 * once per OnRender.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostPass.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
// Pooled temporaries unused for this many frames are freed.
constexpr long long kPoolKeepFrames = 4;

// Registering an item twice keeps its first place in the list, which decides draw order among
// equals and which light is used.
template <class T> void Add(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}

// Also sweeps out entries whose object is gone, so the lists do not collect dead references.
template <class T> void Remove(std::vector<Ref<T>>& list, T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return !r || r.get() == item; }),
               list.end());
}

// Layer 3 is tested against mask bit 8 (1 << 3). A layer outside 0 to 31 has no bit and cannot be
// shifted by, so it counts as visible to every mask.
bool Visible(const Component& c, int mask) {
    if (!c.isActiveAndEnabled()) return false;
    int layer = c.entik()->layer();
    return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0;
}

}  // namespace

// The null backend keeps backend_ non-null from the start; SetBackend refuses null for the same
// reason, as the size getters and drawing calls use it unchecked.
RenderSystem::RenderSystem() : backend_(CreateNullRenderBackend(kDefaultWidth, kDefaultHeight)) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Current() { return Runtime::Current().Module<RenderSystem>(); }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    if (!backend) {
        Log::Error("RenderSystem.SetBackend: no backend given; keeping " + std::string(backend_->name()));
        return;
    }
    // The screen size is read from the backend, so from here on it is the new backend's own size;
    // nothing carries over the old one.
    backend_ = std::move(backend);
}

void RenderSystem::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("RenderSystem: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not a size; ignored");
        return;
    }
    backend_->Resize(width, height);
}

void RenderSystem::Register(Camera* c) { Add(cameras_, c); }
void RenderSystem::Unregister(Camera* c) { Remove(cameras_, c); }
void RenderSystem::Register(Renderer* r) { Add(renderers_, r); }
void RenderSystem::Unregister(Renderer* r) { Remove(renderers_, r); }
void RenderSystem::Register(Light* l) { Add(lights_, l); }
void RenderSystem::Unregister(Light* l) { Remove(lights_, l); }

std::vector<Camera*> RenderSystem::cameras() const {
    std::vector<Camera*> out;
    for (auto& r : cameras_)
        if (r && r->isActiveAndEnabled()) out.push_back(r.get());
    // The sort must be stable: cameras of equal depth keep their registration order, so which one
    // draws on top does not change between frames.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return out;
}

std::vector<Renderer*> RenderSystem::renderers() const {
    std::vector<Renderer*> out;
    for (auto& r : renderers_)
        if (r && r->isActiveAndEnabled()) out.push_back(r.get());
    return out;
}

// The first enabled light in registration order wins and the others are ignored. With none, the
// defaults of LightSetup are returned.
LightSetup RenderSystem::CurrentLight() const {
    LightSetup setup;
    for (auto& l : lights_) {
        if (!l || !l->isActiveAndEnabled()) continue;
        setup.direction = l->transform()->forward();
        setup.color = l->color();
        setup.intensity = l->intensity();
        setup.ambient = l->ambient();
        break;
    }
    return setup;
}

// Ids count up and are not reused, so an old id cannot remove a newer pass. The stable sort keeps
// passes of equal order as they were added: orders 5, 0, 5 run as second, first, third.
int RenderSystem::AddOverlayPass(int order, std::function<void()> pass, CoverQuery cover) {
    int id = nextOverlayId_++;
    overlays_.push_back({id, order, std::move(pass), std::move(cover)});
    std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
                    overlays_.end());
}

void RenderSystem::DrawScreenTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture,
                                       BlendMode blend, const RectInt& clip) {
    if (vertices.size() < 3) return;
    // Drawn at once and without a depth test, so overlays cover the scene and each other purely by
    // call order.
    backend_->DrawTriangles(vertices, texture, blend, clip, DepthTest::Off);
    // A trailing partial triangle is not counted: 7 vertices give 2. Nothing is culled here, so
    // submitted and drawn grow alike.
    stats_.trianglesSubmitted += static_cast<int>(vertices.size() / 3);
    stats_.trianglesDrawn += static_cast<int>(vertices.size() / 3);
    ++stats_.drawCalls;
}

void RenderSystem::ClearScreen(Color color) { backend_->Clear(color, {0, 0, screenWidth(), screenHeight()}); }

RectInt RenderSystem::ViewportOf(const Camera& camera) const {
    Rect r = camera.pixelRect();
    int x = static_cast<int>(std::lround(r.x));
    int w = static_cast<int>(std::lround(r.width));
    int h = static_cast<int>(std::lround(r.height));
    // Camera rectangles count from the bottom; the backend's rows from the top.
    int y = screenHeight() - static_cast<int>(std::lround(r.y)) - h;
    return {x, y, w, h};
}

// With a 540x960 screen and covers {0, 0, 540, 100} and {0, 860, 540, 100}, the first moves the
// top to 100 and leaves 860 rows, the second cuts the height to 760, so the result is {0, 100,
// 540, 760}. Covers that touch no full side of the open area change nothing.
RectInt RenderSystem::UncoveredArea() const {
    RectInt open{0, 0, screenWidth(), screenHeight()};
    // Queries append to this list, which is a member only to reuse its memory, so last frame's
    // areas have to go first.
    covers_.clear();
    for (const auto& o : overlays_)
        if (o.cover) o.cover(covers_);
    // A covered area that spans the open area's whole height at its left or right edge, or its
    // whole width at its top or bottom, takes that strip off; strips may meet, so again until
    // none does.
    for (bool shrunk = !covers_.empty(); shrunk && !open.empty();) {
        // Every strip taken makes the open area strictly smaller, so the loop ends. Another round
        // matters when a side bar reaches only from row 100 to 860: it spans the full height once
        // the top and bottom bars are off.
        shrunk = false;
        for (const RectInt& c : covers_) {
            if (c.empty()) continue;
            const int left = open.x, right = open.x + open.width, top = open.y, bottom = open.y + open.height;
            const int cRight = c.x + c.width, cBottom = c.y + c.height;
            if (c.y <= top && cBottom >= bottom) {
                if (c.x <= left && cRight > left) {
                    open.width = right - std::min(cRight, right);
                    open.x = std::min(cRight, right);
                    shrunk = true;
                } else if (cRight >= right && c.x < right) {
                    open.width = std::max(c.x, left) - left;
                    shrunk = true;
                }
            } else if (c.x <= left && cRight >= right) {
                if (c.y <= top && cBottom > top) {
                    open.height = bottom - std::min(cBottom, bottom);
                    open.y = std::min(cBottom, bottom);
                    shrunk = true;
                } else if (cBottom >= bottom && c.y < bottom) {
                    open.height = std::max(c.y, top) - top;
                    shrunk = true;
                }
            }
            if (open.empty()) break;
        }
    }
    return open;
}

void RenderSystem::ClearCamera(Camera& camera, const RectInt& vp) {
    switch (camera.clearFlags()) {
        case CameraClearFlags::SolidColor: {
            Color c = camera.backgroundColor();
            // The frame stays opaque whatever alpha the background colour was given.
            c.a = 1.0f;
            backend_->Clear(c, vp);
            break;
        }
        case CameraClearFlags::Skybox:
            // A plain sky: blue overhead fading to a pale horizon.
            backend_->ClearGradient(Color{0.36f, 0.52f, 0.75f, 1}, Color{0.78f, 0.82f, 0.86f, 1}, vp);
            break;
        // Keeps the colours already drawn, but forgets their depth, so earlier cameras' geometry
        // cannot hide what this one draws.
        case CameraClearFlags::Depth:
            backend_->ClearDepth(vp);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

// The reference stays valid when passes_ grows or is swept, because a slot holds its pass by
// pointer and only the slots move.
CameraPass& RenderSystem::PassFor(Camera& camera) {
    // Passes of cameras that are gone go with them.
    passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [](const CameraSlot& s) { return !s.camera; }),
                  passes_.end());
    for (auto& slot : passes_)
        if (slot.camera.get() == &camera) return *slot.pass;
    passes_.push_back({Ref<Camera>(&camera), std::make_unique<CameraPass>()});
    return *passes_.back().pass;
}

void RenderSystem::RenderCamera(Camera& camera) { RenderCamera(camera, {0, 0, screenWidth(), screenHeight()}); }

void RenderSystem::RenderCamera(Camera& camera, const RectInt& open) {
    RectInt vp = ViewportOf(camera);
    if (vp.empty()) return;
    // Post effects read the whole image, so a camera with any draws all of it. Otherwise only
    // the open part is cleared and filled; the projection, culling and batches are the
    // viewport's either way, so what is drawn there comes out the same.
    bool effects = false;
    for (auto& c : camera.entik()->components()) effects = effects || (c->HasRenderImage() && c->isActiveAndEnabled());
    RectInt clip = vp;
    if (!effects) {
        const int x0 = std::max(vp.x, open.x), y0 = std::max(vp.y, open.y);
        const int x1 = std::min(vp.x + vp.width, open.x + open.width), y1 = std::min(vp.y + vp.height, open.y + open.height);
        // The size is held at 0 or more, so a viewport wholly under covers gives an empty clip
        // rather than a negative one. The pass still runs then, with nothing to fill.
        clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // A sky's colour follows the rows of the viewport, so it is cleared over all of them.
    const bool sky = camera.clearFlags() == CameraClearFlags::Skybox;
    if (!clip.empty()) ClearCamera(camera, sky ? RectInt{clip.x, vp.y, clip.width, vp.height} : clip);
    CameraPass& pass = PassFor(camera);
    pass.Begin(camera, vp, CurrentLight());
    for (Renderer* r : renderers())
        if (Visible(*r, camera.cullingMask())) r->Draw(pass);
    // Begin, the Draw calls and Flush belong in this order: renderers only collect triangles in
    // the pass, and the backend gets them here. Effects come after, since they read the flushed
    // image.
    pass.Flush(*backend_, stats_, clip);
    ++stats_.cameras;
    if (effects) RunPostEffects(camera, vp);
}

void RenderSystem::RunPostEffects(Camera& camera, const RectInt& vp) {
    // The effects are gathered as Refs before any runs, since an effect is component code that may
    // change the component list or destroy a later effect.
    std::vector<Ref<Component>> effects;
    for (auto& c : camera.entik()->components())
        if (c->HasRenderImage() && c->isActiveAndEnabled()) effects.emplace_back(c.get());
    if (effects.empty()) return;
    // On a GPU backend the images stay there from the read to the write back, unless an effect
    // reads their pixels itself.
    RenderTexture* source = GetTemporary(vp.width, vp.height);
    backend_->ReadPixels(vp, *source);
    for (auto& effect : effects) {
        if (!effect) continue;
        RenderTexture* destination = GetTemporary(vp.width, vp.height);
        // An effect that writes nothing passes the image on unchanged.
        backend_->Blit(*source, *destination, PostPass{});
        effect->OnRenderImage(*source, *destination);
        destination->Apply();
        // The finished input goes back to the pool before the next round, so a chain of any length
        // holds just two textures here: the second effect's output can reuse the first one's
        // input.
        ReleaseTemporary(source);
        source = destination;
    }
    backend_->WritePixels(*source, vp);
    ReleaseTemporary(source);
}

void RenderSystem::OnRender() {
    // Counts from cameras drawn by hand between frames are dropped here as well.
    stats_ = {};
    backend_->BeginFrame();
    auto list = cameras();
    // One clear per frame where the first camera clears the whole screen; black (bars
    // included) under anything else.
    bool covered = false;
    if (!list.empty()) {
        CameraClearFlags flags = list.front()->clearFlags();
        RectInt vp = ViewportOf(*list.front());
        covered = (flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox) && vp.x <= 0 &&
                  vp.y <= 0 && vp.x + vp.width >= screenWidth() && vp.y + vp.height >= screenHeight();
    }
    if (!covered) ClearScreen(Color::black());
    const RectInt open = list.empty() ? RectInt{} : UncoveredArea();
    for (Camera* c : list) {
        Ref<Camera> alive(c);
        // Asked again because an earlier camera's effects may have disabled this one since the
        // list was made.
        if (alive && alive->isActiveAndEnabled()) RenderCamera(*c, open);
    }
    auto overlays = overlays_;  // a pass may add or remove passes
    // Working from the copy, a pass added by another first runs next frame, and one removed before
    // its turn still runs this time.
    for (auto& o : overlays) o.pass();
    backend_->EndFrame();
    lastStats_ = stats_;
    ++framesRendered_;
}

// A texture released while the counter is 10 stays until it reaches 15 (15 - 10 > 4). Textures
// still in use are kept however old they are.
void RenderSystem::OnFrameEnd() {
    long long frame = framesRendered_;
    pool_.erase(std::remove_if(pool_.begin(), pool_.end(),
                               [frame](const PooledTexture& p) {
                                   return !p.inUse && frame - p.lastUsedFrame > kPoolKeepFrames;
                               }),
                pool_.end());
}

// Reuse needs the exact size and depth. A reused texture is not cleared here, so callers must not
// count on its contents.
RenderTexture* RenderSystem::GetTemporary(int width, int height, int depthBits) {
    width = std::max(1, width);
    height = std::max(1, height);
    for (auto& p : pool_)
        if (!p.inUse && p.texture->width() == width && p.texture->height() == height &&
            p.texture->depth() == depthBits) {
            p.inUse = true;
            p.lastUsedFrame = framesRendered_;
            return p.texture.get();
        }
    // Textures are held by pointer, so those already handed out stay where they are when the pool
    // grows.
    pool_.push_back({std::make_unique<RenderTexture>(width, height, depthBits), true, framesRendered_});
    return pool_.back().texture.get();
}

// A null or foreign pointer matches no pool entry and ends at the error. A second release only
// warns and renews the texture's age.
void RenderSystem::ReleaseTemporary(RenderTexture* texture) {
    for (auto& p : pool_)
        if (p.texture.get() == texture) {
            if (!p.inUse) Log::Warning("RenderTexture.ReleaseTemporary: this texture was already released");
            p.inUse = false;
            p.lastUsedFrame = framesRendered_;
            return;
        }
    Log::Error("RenderTexture.ReleaseTemporary: the texture did not come from GetTemporary");
}

bool RenderSystem::SaveScreenshot(const std::string& path) { return backend_->SavePNG(path); }

// Both calls go to the current runtime's pool, so a texture must be released under the runtime it
// was taken from.
RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits) {
    return RenderSystem::Current().GetTemporary(width, height, depthBits);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) { RenderSystem::Current().ReleaseTemporary(texture); }

}  // namespace engine
