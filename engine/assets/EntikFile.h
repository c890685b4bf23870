#pragma once
// Reading and writing entik trees as JSON (scene files and prefab files).
//
// A node:  {"name": "Ball", "id": "ball1", "tag": "Ball", "layer": "Default", "active": true,
//           "transform": {"position": [0, 1, 0], "rotation": [0, 0, 45], "scale": [1, 1, 1]},
//           "components": [{"type": "CircleCollider2D", "id": "ballCollider", "radius": 0.5}],
//           "children": [ ... ]}
// A node may instead start from a prefab: {"prefab": "Ball", "name": "Left", "transform": ...,
//   "components": [{"type": "Ball", "_Speed": 2}]} copies the prefab and then applies the listed
//   fields to its first component of each listed type (adding the component when it has none).
// Field values: numbers, booleans, strings; enumerations as numbers or names; vectors and
// colours as arrays ([r, g, b, a] in 0..1, or "#RRGGBB"); rotations as Euler degrees [x, y, z]
// or a quaternion [x, y, z, w]; records as objects; lists as arrays; references as
// {"ref": "id"} or {"ref": "id", "path": "Child/Grandchild"} to an entik or component of the same
// file, {"prefab": "Name"} to a prefab template; assets by resource name ("Materials/Line").
// A scene file is {"entiks": [node, ...]}; a prefab file is one node.
//
// Bad input never stops a load: each problem gives one error line naming the file and the place
// ("entiks[2].components[0].radius") and the rest loads.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Entik.h"
#include "engine/core/Scene.h"

namespace engine {

struct TypeDesc;

// Builds the scene file at `path` into `scene`; false when the file cannot be read at all.
bool ReadSceneFile(const std::string& path, Scene& scene);
// Builds a detached template tree from a prefab file; null when the file cannot be read at all.
std::unique_ptr<Entik> ReadPrefabFile(const std::string& path);
// Builds entik nodes from already parsed JSON; `source` names it in error lines.
bool ReadSceneJson(const nlohmann::json& doc, const std::string& source, Scene& scene);
std::unique_ptr<Entik> ReadPrefabJson(const nlohmann::json& doc, const std::string& source);

// Reads one reflected value that belongs to no tree (a state behaviour's fields in a controller
// file) with the same rules and error lines as a scene field; references can name prefabs only.
void ReadValueJson(const nlohmann::json& v, void* field, const TypeDesc& type, const std::string& source,
                   const std::string& place);

// The serialized form of a tree (for debugging and round trips); references inside the tree
// are written as {"ref": "#n"}.
std::string WriteEntikJson(Entik* root, int indent = 2);

}  // namespace engine
