/*
 * Builds simple meshes from formulas. Each shape fills a Builder with vertices, then joins them
 * into triangles by index, and Build hands the arrays to a new Mesh. The shapes need not list
 * corners in winding order, because Tri orders them from an outward direction. Vertices are
 * repeated wherever neighbouring faces need different normals or texture coordinates.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Add grows v, n and uv together, so one index is valid in all three. Tri reads positions, so a
// triangle's vertices must be added before it.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tri;

    int Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Adds the triangle wound so that its front faces along `outward`.
    void Tri(int a, int b, int c, Vector3 outward) {
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // Only the sign counts, so outward need not have unit length. For the quad's first
        // triangle the cross product points to +z while outward is -z, so b and c are swapped.
        if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // Moves the arrays out, so a Builder makes one mesh and is then spent.
    std::shared_ptr<Mesh> Build(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->set_name(name);
        mesh->set_vertices(std::move(v));
        mesh->set_normals(std::move(n));
        mesh->set_uv(std::move(uv));
        mesh->set_triangles(std::move(tri));
        return mesh;
    }
};

}  // namespace

// Each row repeats its first vertex at the end with u = 1 instead of 0, so the texture does not
// run backwards across the last strip. The defaults give 17 rows of 25, 425 vertices.
std::shared_ptr<Mesh> PrimitiveMeshes::Sphere(float radius, int lon, int lat) {
    lon = std::max(3, lon);
    lat = std::max(2, lat);
    Builder b;
    for (int i = 0; i <= lat; ++i) {
        float theta = Mathf::PI * i / lat;  // 0 at the top
        for (int j = 0; j <= lon; ++j) {
            float phi = 2 * Mathf::PI * j / lon;
            Vector3 dir{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            b.Add(dir * radius, dir, {static_cast<float>(j) / lon, 1.0f - static_cast<float>(i) / lat});
        }
    }
    int row = lon + 1;
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            int a = i * row + j, c = a + row;
            // The sphere is centred on the origin, so the middle of a cell also serves as its
            // outward direction.
            Vector3 mid = (b.v[a] + b.v[a + 1] + b.v[c] + b.v[c + 1]) * 0.25f;
            // At a pole one edge of the cell shrinks to a point, and the triangle on that edge is
            // left out. The defaults give 720 triangles.
            if (i != 0) b.Tri(a, a + 1, c + 1, mid);
            if (i != lat - 1) b.Tri(a, c + 1, c, mid);
        }
    return b.Build("Sphere");
}

// Four vertices per face, 24 in all, give each face its own flat normal and the whole texture.
std::shared_ptr<Mesh> PrimitiveMeshes::Box(Vector3 size) {
    Builder b;
    Vector3 h = size * 0.5f;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto normal : axes) {
        // Two directions spanning the face.
        Vector3 u = std::fabs(normal.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        // u must not be parallel to the normal, or this product would be zero; hence the x axis
        // for the top and bottom faces.
        Vector3 w = Vector3::Cross(normal, u);
        Vector3 c = Vector3::Scale(normal, h);
        // For a size of (2, 4, 6) the +x face has its centre at (1, 0, 0), du = (0, 2, 0) and dw =
        // (0, 0, 3).
        Vector3 du = Vector3::Scale(u, h), dw = Vector3::Scale(w, h);
        int i0 = b.Add(c - du - dw, normal, {0, 0});
        int i1 = b.Add(c + du - dw, normal, {1, 0});
        int i2 = b.Add(c + du + dw, normal, {1, 1});
        int i3 = b.Add(c - du + dw, normal, {0, 1});
        b.Tri(i0, i1, i2, normal);
        b.Tri(i0, i2, i3, normal);
    }
    return b.Build("Box");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Quad(Vector2 size) {
    Builder b;
    Vector3 n{0, 0, -1};
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    int i0 = b.Add({-hx, -hy, 0}, n, {0, 0});
    int i1 = b.Add({hx, -hy, 0}, n, {1, 0});
    int i2 = b.Add({hx, hy, 0}, n, {1, 1});
    int i3 = b.Add({-hx, hy, 0}, n, {0, 1});
    b.Tri(i0, i1, i2, n);
    b.Tri(i0, i2, i3, n);
    return b.Build("Quad");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Disc(float radius, int segments) {
    segments = std::max(3, segments);
    Builder b;
    Vector3 n{0, 0, -1};
    int centre = b.Add({0, 0, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        float a = 2 * Mathf::PI * i / segments;
        b.Add({std::cos(a) * radius, std::sin(a) * radius, 0}, n, {std::cos(a) * 0.5f + 0.5f, std::sin(a) * 0.5f + 0.5f});
    }
    // The centre is vertex 0 and the rim starts at 1. The remainder closes the ring: with 32
    // segments, i = 31 joins vertex 32 back to vertex 1.
    for (int i = 0; i < segments; ++i) b.Tri(centre, 1 + i, 1 + (i + 1) % segments, n);
    return b.Build("Disc");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    float hy = height * 0.5f;
    // Side: its own ring of vertices so the caps keep hard edges.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * Mathf::PI * i / segments;
        Vector3 dir{std::cos(a), 0, std::sin(a)};
        float u = static_cast<float>(i) / segments;
        b.Add(dir * radius + Vector3{0, -hy, 0}, dir, {u, 0});
        b.Add(dir * radius + Vector3{0, hy, 0}, dir, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Side vertices come in pairs, bottom at 2i and top at 2i + 1, with a repeated pair at the
        // end for u = 1.
        int a = 2 * i, c = 2 * (i + 1);
        Vector3 out = (b.v[a] + b.v[c]) * 0.5f;
        // Both points lie on the bottom ring; dropping y leaves a purely sideways direction.
        out.y = 0;
        b.Tri(a, c, c + 1, out);
        b.Tri(a, c + 1, a + 1, out);
    }
    for (float side : {-1.0f, 1.0f}) {
        Vector3 n{0, side, 0};
        int centre = b.Add({0, side * hy, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            float a = 2 * Mathf::PI * i / segments;
            b.Add({std::cos(a) * radius, side * hy, std::sin(a) * radius}, n, {std::cos(a) * 0.5f + 0.5f, std::sin(a) * 0.5f + 0.5f});
        }
        // Indices count from this cap's own centre: with 24 segments the centres are vertices 50
        // and 75.
        for (int i = 0; i < segments; ++i) b.Tri(centre, centre + 1 + i, centre + 1 + (i + 1) % segments, n);
    }
    return b.Build("Cylinder");
}

}  // namespace engine
