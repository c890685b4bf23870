#!/usr/bin/env python3
"""Writes the walking figure and its demo: assets/resources/Walkers/ (the Walker prefab built from
primitive limbs, its meshes, materials, walk and idle clips and animator controller) and
assets/scenes/Walkers.scene.json (a floor, a ramp up to a deck, obstacles, three targets).

The figure: a root at its feet carrying the navigation agent, the path mover, the navigation
mover, the animator, the hand and head IK and the ragdoll switch; below it hips, torso, head,
two arms (shoulder, elbow, hand) and two legs (hip, knee), each limb a body with a box collider
joined to its parent limb. Edit this script and run it again rather than editing the JSON."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
RES = os.path.join(ROOT, "resources")


def write(path, doc):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(doc, out, indent=1, ensure_ascii=False)
        out.write("\n")


def assets():
    write("resources/Walkers/Materials/Skin.material.json", {"shader": "Standard", "color": "#F2C9A0"})
    write("resources/Walkers/Materials/Shirt.material.json", {"shader": "Standard", "color": "#3A86FF"})
    write("resources/Walkers/Materials/Pants.material.json", {"shader": "Standard", "color": "#3D3B5C"})
    write("resources/Walkers/Materials/Target.material.json", {"shader": "Standard", "color": "#55B947"})
    write("resources/Walkers/Materials/TargetOff.material.json", {"shader": "Standard", "color": "#B9B3A6"})
    write("resources/Walkers/Materials/Cup.material.json", {"shader": "Standard", "color": "#EE6C4D"})
    write("resources/Walkers/Materials/Stone.material.json", {"shader": "Standard", "color": "#C9B79C"})
    write("resources/Walkers/Meshes/Torso.mesh.json", {"primitive": "cylinder", "radius": 0.17, "height": 0.5, "segments": 16})
    write("resources/Walkers/Meshes/Hips.mesh.json", {"primitive": "box", "size": [0.34, 0.16, 0.2]})
    write("resources/Walkers/Meshes/Head.mesh.json", {"primitive": "sphere", "radius": 0.14, "segments": 16, "rings": 12})
    for name, radius, height in [("UpperArm", 0.05, 0.3), ("Forearm", 0.045, 0.28), ("Thigh", 0.06, 0.42), ("Shin", 0.05, 0.42)]:
        write(f"resources/Walkers/Meshes/{name}.mesh.json", {"primitive": "cylinder", "radius": radius, "height": height, "segments": 10})
    write("resources/Walkers/Meshes/Hand.mesh.json", {"primitive": "sphere", "radius": 0.055, "segments": 10, "rings": 8})
    write("resources/Walkers/Meshes/Foot.mesh.json", {"primitive": "box", "size": [0.1, 0.06, 0.2]})
    write("resources/Walkers/Meshes/Marker.mesh.json", {"primitive": "cylinder", "radius": 0.25, "height": 0.05, "segments": 20})
    write("resources/Walkers/Meshes/Cup.mesh.json", {"primitive": "cylinder", "radius": 0.07, "height": 0.16, "segments": 12})

    # Walk: legs and arms swing in opposite phase; idle: a slow breath of the torso.
    swing = [[0, 25], [0.5, -25], [1.0, 25]]
    opposite = [[0, -25], [0.5, 25], [1.0, -25]]
    knee = [[0, 0], [0.25, 30], [0.5, 0], [0.75, 5], [1.0, 0]]
    write("resources/Walkers/Animations/Walk.anim.json", {"length": 1.0, "loop": True, "curves": [
        {"path": "Hips/HipL", "property": "localEulerAngles.x", "keys": swing},
        {"path": "Hips/HipR", "property": "localEulerAngles.x", "keys": opposite},
        {"path": "Hips/HipL/KneeL", "property": "localEulerAngles.x", "keys": knee},
        {"path": "Hips/HipR/KneeR", "property": "localEulerAngles.x", "keys": [[0, 0], [0.25, 5], [0.5, 0], [0.75, 30], [1.0, 0]]},
        {"path": "Hips/Torso/ShoulderL", "property": "localEulerAngles.x", "keys": opposite},
        {"path": "Hips/Torso/ShoulderR", "property": "localEulerAngles.x", "keys": swing},
        {"path": "Hips", "property": "localPosition.y", "keys": [[0, 0.9], [0.25, 0.93], [0.5, 0.9], [0.75, 0.93], [1.0, 0.9]]},
    ]})
    write("resources/Walkers/Animations/Idle.anim.json", {"length": 2.0, "loop": True, "curves": [
        {"path": "Hips/Torso", "property": "localScale.y", "keys": [[0, 1.0], [1.0, 1.03], [2.0, 1.0]]},
        {"path": "Hips", "property": "localPosition.y", "keys": [[0, 0.9], [2.0, 0.9]]},
    ]})
    write("resources/Walkers/Walker.controller.json", {
        "parameters": [{"name": "Walking", "type": "bool"}],
        "ikBones": {"leftHand": "Hips/Torso/ShoulderL/ElbowL/HandL", "rightHand": "Hips/Torso/ShoulderR/ElbowR/HandR",
                    "head": "Hips/Torso/Head"},
        "layers": [{"name": "Base Layer", "ikPass": True, "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": "Walkers/Animations/Idle"},
                               {"name": "Walk", "clip": "Walkers/Animations/Walk"}],
                    "transitions": [
                        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "mode": "if"}]},
                        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "mode": "ifNot"}]}]}]})


def limb(name, position, mesh, material, mesh_offset, box, connected, children=(), mass=1.0, mesh_rotation=(0, 0, 0)):
    components = [{"type": "BoxCollider", "center": list(box[0]), "size": list(box[1])},
                  {"type": "Rigidbody", "mass": mass, "angularDrag": 0.5}]
    if connected:
        components.append({"type": "CharacterJoint", "connectedBody": {"ref": connected}, "axis": [0, -1, 0],
                           "twistLimit": 15, "swing1Limit": 50, "swing2Limit": 50})
    node = {"name": name, "id": name, "transform": {"position": list(position)}, "components": components,
            "children": [{"name": name + "Mesh", "transform": {"position": list(mesh_offset), "rotation": list(mesh_rotation)},
                          "components": [{"type": "MeshFilter", "mesh": "Walkers/Meshes/" + mesh},
                                         {"type": "MeshRenderer", "materials": ["Walkers/Materials/" + material]}]}]}
    node["children"] += list(children)
    return node


def arm(side, x):
    hand = limb("Hand" + side, (0, -0.28, 0), "Hand", "Skin", (0, 0, 0), ((0, 0, 0), (0.1, 0.1, 0.1)), "Elbow" + side, mass=0.3)
    elbow = limb("Elbow" + side, (0, -0.3, 0), "Forearm", "Skin", (0, -0.14, 0), ((0, -0.14, 0), (0.1, 0.28, 0.1)),
                 "Shoulder" + side, [hand], mass=0.6)
    return limb("Shoulder" + side, (x, 0.22, 0), "UpperArm", "Shirt", (0, -0.15, 0), ((0, -0.15, 0), (0.1, 0.3, 0.1)),
                "Torso", [elbow], mass=0.8)


def leg(side, x):
    foot = {"name": "Foot" + side, "transform": {"position": [0, -0.4, 0.04]},
            "components": [{"type": "MeshFilter", "mesh": "Walkers/Meshes/Foot"},
                           {"type": "MeshRenderer", "materials": ["Walkers/Materials/Pants"]}]}
    knee = limb("Knee" + side, (0, -0.42, 0), "Shin", "Pants", (0, -0.2, 0), ((0, -0.2, 0), (0.11, 0.4, 0.11)),
                "Hip" + side, [foot], mass=1.2)
    return limb("Hip" + side, (x, -0.05, 0), "Thigh", "Pants", (0, -0.21, 0), ((0, -0.21, 0), (0.12, 0.42, 0.12)),
                "Hips", [knee], mass=1.5)


def prefab():
    head = limb("Head", (0, 0.42, 0), "Head", "Skin", (0, 0, 0), ((0, 0, 0), (0.26, 0.26, 0.26)), "Torso", mass=1.0)
    torso = limb("Torso", (0, 0.1, 0), "Torso", "Shirt", (0, 0.12, 0), ((0, 0.12, 0), (0.32, 0.5, 0.22)), "Hips",
                 [head, arm("L", -0.22), arm("R", 0.22)], mass=4.0)
    hips = limb("Hips", (0, 0.9, 0), "Hips", "Pants", (0, 0, 0), ((0, 0, 0), (0.34, 0.16, 0.2)), None,
                [torso, leg("L", -0.1), leg("R", 0.1)], mass=3.0)
    root = {"name": "Walker", "tag": "Untagged", "components": [
        {"type": "NavMeshAgent", "speed": 1.4, "updatePosition": False},
        {"type": "MoveAlongPositionsController", "Speed": 1.4, "NeedForward": True, "_UseWorld": True},
        {"type": "NavMeshMover"},
        {"type": "Animator", "controller": "Walkers/Walker"},
        {"type": "HumanAnimatorIK", "_Weight": 1.0, "_HeadWeight": 1.0, "_BodyWeight": 0.2, "_ClampWeight": 0.5,
         "_WeightLeft": 1.0, "_WeightRight": 1.0},
        {"type": "RagdollToggle", "_mIsRagdoll": False}],
        "children": [hips]}
    write("resources/Walkers/Walker.prefab.json", root)


def box(name, position, size, material="Stone", rotation=(0, 0, 0)):
    return {"name": name, "transform": {"position": list(position), "rotation": list(rotation)},
            "components": [{"type": "BoxCollider", "size": list(size)},
                           {"type": "MeshFilter", "mesh": "Walkers/Meshes/" + name},
                           {"type": "MeshRenderer", "materials": ["Walkers/Materials/" + material]}]}


def scene():
    # Box meshes of the scenery, one per piece so each has its own size.
    pieces = {"Floor": (12, 0.2, 12), "Deck": (3, 1.0, 3), "WallA": (4, 1.2, 0.4), "WallB": (0.4, 1.2, 3)}
    for name, size in pieces.items():
        write(f"resources/Walkers/Meshes/{name}.mesh.json", {"primitive": "box", "size": list(size)})
    ramp_v = [[-0.8, 0, 0], [0.8, 0, 0], [-0.8, 1.0, 2.5], [0.8, 1.0, 2.5]]
    ramp = {"name": "Ramp", "transform": {"position": [3.5, 0, -1.5]},
            "components": [{"type": "MeshCollider", "sharedMesh": "Walkers/Meshes/Ramp"},
                           {"type": "MeshFilter", "mesh": "Walkers/Meshes/Ramp"},
                           {"type": "MeshRenderer", "materials": ["Walkers/Materials/Stone"]}]}
    write("resources/Walkers/Meshes/Ramp.mesh.json",
          {"vertices": ramp_v, "triangles": [0, 2, 3, 0, 3, 1], "normals": [[0, 0.93, -0.37]] * 4})

    def target(name, position, enabled):
        return {"name": name, "id": name, "transform": {"position": list(position)},
                "components": [{"type": "NavMeshTargetPoint", "enabled": enabled},
                               {"type": "MeshFilter", "mesh": "Walkers/Meshes/Marker"},
                               {"type": "MeshRenderer", "materials": ["Walkers/Materials/" + ("Target" if enabled else "TargetOff")]}]}

    entiks = [
        {"name": "Main Camera", "id": "camera", "tag": "MainCamera", "transform": {"position": [-4.2, 3.4, 5.6], "rotation": [28, 140, 0]},
         "components": [{"type": "Camera", "fieldOfView": 50, "clearFlags": "SolidColor", "backgroundColor": "#EFE9DC"}]},
        {"name": "Directional Light", "transform": {"rotation": [50, -30, 0]}, "components": [{"type": "Light", "intensity": 1.0, "ambient": 0.4}]},
        box("Floor", (0, -0.1, 0), pieces["Floor"]),
        box("Deck", (3.5, 0.5, 2.5), pieces["Deck"]),
        box("WallA", (-1.0, 0.6, 0.5), pieces["WallA"]),
        box("WallB", (-3.0, 0.6, -2.5), pieces["WallB"]),
        ramp,
        {"name": "NavMesh", "components": [{"type": "NavMeshSurface", "agentRadius": 0.25, "agentHeight": 1.6, "agentMaxClimb": 0.3,
                                             "agentMaxSlope": 40, "cellSize": 0.08, "cellHeight": 0.04}]},
        target("TargetA", (3.5, 1.01, 3.0), False),
        target("TargetB", (-1.6, 0.01, 2.0), True),
        target("TargetC", (-4, 0.01, -4), True),
        {"name": "Cup", "id": "cup", "transform": {"position": [-1.25, 1.36, 2.5]},
         "components": [{"type": "MeshFilter", "mesh": "Walkers/Meshes/Cup"}, {"type": "MeshRenderer", "materials": ["Walkers/Materials/Cup"]}]},
        {"name": "Shelf", "transform": {"position": [-1.25, 1.23, 2.55]},
         "components": [{"type": "BoxCollider", "size": [0.6, 0.1, 0.4]}, {"type": "MeshFilter", "mesh": "Walkers/Meshes/Shelf"},
                        {"type": "MeshRenderer", "materials": ["Walkers/Materials/Stone"]}]},
        {"prefab": "Walkers/Walker", "name": "Walker", "id": "walker", "transform": {"position": [0, 0, -3.5]}},
        {"name": "Director", "components": [{"type": "DemoWalkerDirector", "_walker": {"ref": "walker"},
                                              "_targets": [{"ref": "TargetA"}, {"ref": "TargetB"}, {"ref": "TargetC"}],
                                              "_reachFor": {"ref": "cup"}, "_lookAt": {"ref": "camera"}, "limpAfter": 3.0}]},
    ]
    write("resources/Walkers/Meshes/Shelf.mesh.json", {"primitive": "box", "size": [0.6, 0.1, 0.4]})
    write("scenes/Walkers.scene.json", {"entiks": entiks})


if __name__ == "__main__":
    assets()
    prefab()
    scene()
    print("make_walker_assets: Walker prefab and Walkers scene written")
