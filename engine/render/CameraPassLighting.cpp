// Lighting: what a material reads as, and each vertex lit by the one directional light.
#include "engine/render/CameraPass.h"

#include <algorithm>

#include "engine/render/CameraPassSteps.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

using namespace camera_pass;

// Boils a material down to a Surface, then combines that with a normal, a vertex colour and light_
// to give a colour. Shade does this for one vertex; LightVertices does it for a whole mesh, four
// at a time under SSE2 and through Shade for the rest, so the two must keep the same arithmetic in
// the same order. FillTriangles calls LightVertices once KeepTriangles has filled the used flags,
// and reads back only flagged slots. QuadSurfaceOf keeps a few surfaces in quadSurfaces_ to spare
// repeated reads.
CameraPass::Surface CameraPass::SurfaceOf(const Material* material) const {
    Surface s{Color::white(), Color::clear(), true, nullptr, BlendMode::Opaque, 2, 2000};
    if (!material) return s;
    ShaderInfo info = ShaderInfo::For(*material);
    s.color = material->color();
    if (material->IsKeywordEnabled("_EMISSION")) s.emission = material->GetColor("_EmissionColor");
    s.lit = info.lit;
    // A plain pointer: the Surface does not keep the texture alive.
    s.texture = material->mainTexture().get();
    s.blend = info.blend;
    s.cull = static_cast<int>(info.cull);
    s.queue = info.queue;
    return s;
}

CameraPass::Surface CameraPass::QuadSurfaceOf(const Material* material) {
    // Particle systems draw every frame from the same few materials: each is read again only
    // once it changed (or is gone).
    for (auto& known : quadSurfaces_) {
        if (known.material != material) continue;
        // The version alone is not enough: a new material could sit at a freed one's address with
        // an equal version, which the expired owner reveals. A null material has nothing to
        // change, so its entry stays good.
        if (!material || (known.version == material->version() && !known.owner.expired()))
            return known.surface;
        // Refreshed in place, so the entry keeps its turn for removal.
        known = {material, material->version(), material->weak_from_this(), SurfaceOf(material)};
        return known.surface;
    }
    constexpr size_t kKeptSurfaces = 8;
    // The entry added longest ago goes, however recently it was used: a ninth material pushes out
    // the first.
    if (quadSurfaces_.size() == kKeptSurfaces) quadSurfaces_.erase(quadSurfaces_.begin());
    quadSurfaces_.push_back({material, material ? material->version() : 0,
                             material ? material->weak_from_this() : std::weak_ptr<const Asset>(),
                             SurfaceOf(material)});
    return quadSurfaces_.back().surface;
}

// Expects n at unit length, or zero for ambient light only. The light's direction is the way it
// travels, hence the minus: direction (0,0,1) on n (0,0,-1) gives 1, so with intensity 1, white
// light and ambient 0.2, a base of 0.5 becomes 0.6. Alpha is neither lit nor given emission, and
// results may pass 1 until ToBytesClamped.
Color CameraPass::Shade(const Surface& s, Vector3 n, Color vertexColor) const {
    Color base = s.color * vertexColor;
    Color out = base;
    if (s.lit) {
        float diffuse = std::max(0.0f, -Vector3::Dot(n, light_.direction)) * light_.intensity;
        out.r = base.r * (light_.ambient + diffuse * light_.color.r);
        out.g = base.g * (light_.ambient + diffuse * light_.color.g);
        out.b = base.b * (light_.ambient + diffuse * light_.color.b);
    }
    // Added after lighting and for unlit surfaces too, so neither the light nor the vertex colour
    // dims it.
    out.r += s.emission.r;
    out.g += s.emission.g;
    out.b += s.emission.b;
    return out;
}

void CameraPass::LightVertices(const Surface& s, const Mesh& mesh, const float* arrays,
                               const Matrix4x4& normalMatrix, const uint8_t* used, Color32* lit,
                               size_t count) const {
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    // An array whose size differs from the vertex count is treated as absent.
    const bool hasNormals = normals.size() == count;
    const bool hasColors = colors.size() == count;
    const float(&nm)[4][4] = normalMatrix.m;
    (void)arrays;
    (void)used;
    size_t i = 0;
#if defined(__SSE2__)
    // Vertices are lit four at a time, cheaper than lighting the used ones one by one; four
    // that no kept triangle uses (the far side of a ball) are passed over. Only the used
    // ones are copied out.
    {
        const __m128 zero = _mm_setzero_ps();
        const __m128 cr = _mm_set1_ps(s.color.r), cg = _mm_set1_ps(s.color.g),
                     cb = _mm_set1_ps(s.color.b), ca = _mm_set1_ps(s.color.a);
        const __m128 er = _mm_set1_ps(s.emission.r), eg = _mm_set1_ps(s.emission.g),
                     eb = _mm_set1_ps(s.emission.b);
        const __m128 lx = _mm_set1_ps(light_.direction.x), ly = _mm_set1_ps(light_.direction.y),
                     lz = _mm_set1_ps(light_.direction.z);
        const __m128 intensity = _mm_set1_ps(light_.intensity),
                     ambient = _mm_set1_ps(light_.ambient);
        const __m128 lr = _mm_set1_ps(light_.color.r), lg = _mm_set1_ps(light_.color.g),
                     lb = _mm_set1_ps(light_.color.b);
        // Each component is a run of count floats: with 100 vertices, normal x starts at 300, y at
        // 400, z at 500, and red at 600.
        const float* nf = arrays + 3 * count;
        const float* cf = arrays + 6 * count;
        for (; i + 4 <= count; i += 4) {
            uint32_t anyUsed;
            // Four flag bytes read as one word, nonzero if at least one is set.
            std::memcpy(&anyUsed, used + i, sizeof anyUsed);
            if (anyUsed == 0) continue;
            __m128 nx = zero, ny = zero, nz = _mm_set1_ps(-1.0f);
            if (hasNormals) {
                const __m128 x = _mm_loadu_ps(nf + i), y = _mm_loadu_ps(nf + count + i),
                             z = _mm_loadu_ps(nf + 2 * count + i);
                // The translation column is left out, since normals are directions.
                auto row = [&](const float* r) {
                    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(r[0]), x),
                                                 _mm_mul_ps(_mm_set1_ps(r[1]), y)),
                                      _mm_mul_ps(_mm_set1_ps(r[2]), z));
                };
                const __m128 tx = row(nm[0]), ty = row(nm[1]), tz = row(nm[2]);
                const __m128 len = _mm_sqrt_ps(_mm_add_ps(
                    _mm_add_ps(_mm_mul_ps(tx, tx), _mm_mul_ps(ty, ty)), _mm_mul_ps(tz, tz)));
                // A near-zero length makes the inverse huge or infinite; the mask turns such
                // normals into zero, as the scalar loop does.
                const __m128 some = _mm_cmpgt_ps(len, _mm_set1_ps(1e-5f));
                const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), len);
                nx = _mm_and_ps(some, _mm_mul_ps(tx, inverse));
                ny = _mm_and_ps(some, _mm_mul_ps(ty, inverse));
                nz = _mm_and_ps(some, _mm_mul_ps(tz, inverse));
            }
            __m128 vr = _mm_set1_ps(1.0f), vg = vr, vb = vr, vaa = vr;
            if (hasColors) {
                vr = _mm_loadu_ps(cf + i);
                vg = _mm_loadu_ps(cf + count + i);
                vb = _mm_loadu_ps(cf + 2 * count + i);
                vaa = _mm_loadu_ps(cf + 3 * count + i);
            }
            __m128 r = _mm_mul_ps(cr, vr), g = _mm_mul_ps(cg, vg), b = _mm_mul_ps(cb, vb);
            const __m128 a = _mm_mul_ps(ca, vaa);
            if (s.lit) {
                const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, lx), _mm_mul_ps(ny, ly)),
                                              _mm_mul_ps(nz, lz));
                // Flipping the sign bit negates the dot. Zero stays the second operand because
                // _mm_max_ps returns that one for NaN, matching std::max(0.0f, x) in Shade.
                const __m128 diffuse =
                    _mm_mul_ps(_mm_max_ps(_mm_xor_ps(dot, _mm_set1_ps(-0.0f)), zero), intensity);
                r = _mm_mul_ps(r, _mm_add_ps(ambient, _mm_mul_ps(diffuse, lr)));
                g = _mm_mul_ps(g, _mm_add_ps(ambient, _mm_mul_ps(diffuse, lg)));
                b = _mm_mul_ps(b, _mm_add_ps(ambient, _mm_mul_ps(diffuse, lb)));
            }
            r = _mm_add_ps(r, er);
            g = _mm_add_ps(g, eg);
            b = _mm_add_ps(b, eb);
            // Colour32 is r, g, b, a in memory: little-endian words.
            const __m128i packed = _mm_or_si128(
                _mm_or_si128(Bytes(r), _mm_slli_epi32(Bytes(g), 8)),
                _mm_or_si128(_mm_slli_epi32(Bytes(b), 16), _mm_slli_epi32(Bytes(a), 24)));
            // Bytes leaves each channel within 0 to 255, so the shifted parts cannot overlap: 255,
            // 128, 0, 255 packs to 0xFF0080FF.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lit + i), packed);
        }
    }
#endif
    // The last few as the four-at-a-time loop does them (one division per normal).
    for (; i < count; ++i) {
        Vector3 n{0, 0, -1};
        if (hasNormals) {
            // Read from the mesh itself, as arrays is null without SSE2, where this loop lights
            // every vertex. With SSE2 and 10 vertices it does only 8 and 9.
            const Vector3& v = normals[i];
            Vector3 t{nm[0][0] * v.x + nm[0][1] * v.y + nm[0][2] * v.z,
                      nm[1][0] * v.x + nm[1][1] * v.y + nm[1][2] * v.z,
                      nm[2][0] * v.x + nm[2][1] * v.y + nm[2][2] * v.z};
            const float len = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
            const float inverse = 1.0f / len;
            n = len > 1e-5f ? Vector3{t.x * inverse, t.y * inverse, t.z * inverse}
                            : Vector3::zero();
        }
        lit[i] = ToBytesClamped(Shade(s, n, hasColors ? colors[i] : Color::white()));
    }
}

}  // namespace engine
