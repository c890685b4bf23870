#!/usr/bin/env python3
"""Writes the number ball's assets: materials per number, meshes, animations, animator
controllers and the Ball prefab, under assets/resources/Balls/ and assets/resources/Ball.prefab.json.

The prefab is generated because its eleven materials and labels are the same shape each; edit
this script and run it again rather than editing the JSON by hand."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "resources")
BALLS = os.path.join(ROOT, "Balls")

NUMBERS = [2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048]
COLOURS = ["#F7E27A", "#F79A3E", "#EE6C4D", "#E5446D", "#C2309A", "#8338EC",
           "#3A86FF", "#00A6D6", "#1FB59B", "#55B947", "#E08A00"]


def write(relative, doc):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(doc, out, indent=2, ensure_ascii=False)
        out.write("\n")


def assets():
    for n, colour in zip(NUMBERS, COLOURS):
        write(f"Balls/Materials/Ball{n}.material.json", {"shader": "Standard", "color": colour})
    write("Balls/Materials/Charred.material.json", {"shader": "Standard", "color": "#2B2420"})
    write("Balls/Materials/EyeWhite.material.json", {"shader": "Unlit/Color", "color": "#FFFFFF"})
    write("Balls/Materials/Pupil.material.json", {"shader": "Unlit/Color", "color": "#1E1B24"})
    write("Balls/Materials/LidLine.material.json", {"shader": "Unlit/Color", "color": "#1E1B24"})
    write("Balls/Materials/DeadFace.material.json", {"shader": "Unlit/Color", "color": "#1E1B24"})
    write("Balls/Materials/Sparkle.material.json", {"shader": "Particles/Additive", "color": [1.0, 0.86, 0.4, 1.0]})
    write("Balls/Materials/Blood.material.json", {"shader": "Particles/Alpha Blended", "color": [0.78, 0.05, 0.08, 1.0]})

    write("Balls/Meshes/Body.mesh.json", {"primitive": "sphere", "radius": 0.5, "segments": 28, "rings": 18})
    write("Balls/Meshes/EyeWhite.mesh.json", {"primitive": "disc", "radius": 0.13, "segments": 24})
    write("Balls/Meshes/Pupil.mesh.json", {"primitive": "disc", "radius": 0.06, "segments": 18})
    write("Balls/Meshes/Lid.mesh.json", {"primitive": "disc", "radius": 0.145, "segments": 24})
    write("Balls/Meshes/DeadStroke.mesh.json", {"primitive": "box", "size": [0.22, 0.045, 0.02]})

    # A blink now and then: the lid closes and opens within 0.2 s of a 3.2 s cycle.
    write("Balls/Animations/EyeBlink.anim.json", {
        "length": 3.2, "loop": True,
        "curves": [{"path": "Lid", "property": "localScale.y",
                    "keys": [[0, 0], [2.9, 0], [3.0, 1], [3.1, 0], [3.2, 0]]}]})
    # The pop of a freshly merged ball's body.
    write("Balls/Animations/BodyAppear.anim.json", {
        "length": 0.35, "loop": False,
        "curves": [{"property": f"localScale.{axis}", "keys": [[0, 0.5], [0.18, 1.18], [0.35, 1.0]]}
                   for axis in "xyz"]})

    write("Balls/Animators/Eye.controller.json", {
        "parameters": [{"name": "IdleOffset", "type": "float", "default": 0}],
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": "Balls/Animations/EyeBlink", "loop": True,
                                "cycleOffset": "IdleOffset",
                                "behaviours": [{"type": "BallEyeIdleCycleSetter"}]}]}]})
    write("Balls/Animators/Body.controller.json", {
        "parameters": [{"name": "Appear", "type": "trigger"}],
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
                    "states": [{"name": "Idle"},
                               {"name": "Appear", "clip": "Balls/Animations/BodyAppear", "loop": False}],
                    "transitions": [
                        {"from": "any", "to": "Appear", "conditions": [{"parameter": "Appear", "mode": "if"}],
                         "canTransitionToSelf": True},
                        {"from": "Appear", "to": "Idle", "hasExitTime": True, "exitTime": 1.0}]}]})


def eye(side, x):
    """One eye: white, a turning socket with the pupil on its line of sight, and a lid that blinks."""
    return {
        "name": f"Eye{side}", "transform": {"position": [x, 0.12, -0.53]},
        "components": [{"type": "Animator", "controller": "Balls/Animators/Eye"}],
        "children": [
            {"name": "White", "components": [
                {"type": "MeshFilter", "mesh": "Balls/Meshes/EyeWhite"},
                {"type": "MeshRenderer", "materials": ["Balls/Materials/EyeWhite"]}]},
            {"name": "Socket", "id": f"eye{side}",
             "components": [{"type": "BallEye"}],
             "children": [{"name": "Pupil", "transform": {"position": [0, -0.06, -0.01]}, "components": [
                 {"type": "MeshFilter", "mesh": "Balls/Meshes/Pupil"},
                 {"type": "MeshRenderer", "materials": ["Balls/Materials/Pupil"]}]}]},
            {"name": "Lid", "id": f"lid{side}", "transform": {"position": [0, 0, -0.02], "scale": [1, 0, 1]},
             "components": [
                 {"type": "MeshFilter", "mesh": "Balls/Meshes/Lid"},
                 {"type": "MeshRenderer", "materials": ["Balls/Materials/Ball2", "Balls/Materials/LidLine"]},
                 {"type": "BallEyelid"}]},
        ]}


def dead_eye(side, x):
    strokes = []
    for angle in (45, -45):
        strokes.append({"name": "Stroke", "transform": {"rotation": [0, 0, angle]}, "components": [
            {"type": "MeshFilter", "mesh": "Balls/Meshes/DeadStroke"},
            {"type": "MeshRenderer", "materials": ["Balls/Materials/DeadFace"]}]})
    return {"name": f"DeadEye{side}", "transform": {"position": [x, 0.12, -0.54]}, "children": strokes}


def prefab():
    labels = []
    for n in NUMBERS:
        labels.append({"name": "Number", "id": f"n{n}", "active": n == 2,
                       "transform": {"position": [0, -0.17, -0.56]},
                       "components": [{"type": "NumberLabel", "_Text": str(n),
                                       "_Height": 0.36 if n < 100 else 0.3, "_MaxWidth": 0.78}]})
    body = {
        "name": "Body", "id": "body",
        "components": [
            {"type": "MeshFilter", "mesh": "Balls/Meshes/Body"},
            {"type": "MeshRenderer", "id": "bodyRenderer", "materials": ["Balls/Materials/Ball2"]},
            {"type": "Animator", "controller": "Balls/Animators/Body"},
            {"type": "BallBody", "_bodyRenderer": {"ref": "bodyRenderer"},
             "_eyelids": [{"ref": "lidL"}, {"ref": "lidR"}],
             "_BodyMaterials": [f"Balls/Materials/Ball{n}" for n in NUMBERS],
             "_numberObjects": [{"ref": f"n{n}"} for n in NUMBERS],
             "_bloodParticles": [{"ref": "blood"}]},
        ],
        "children": [
            {"name": "FaceNormal", "id": "faceNormal", "children": [eye("L", -0.16), eye("R", 0.16)]},
            {"name": "FaceDead", "id": "faceDead", "active": False,
             "children": [dead_eye("L", -0.16), dead_eye("R", 0.16)]},
            {"name": "Numbers", "children": labels},
            {"name": "Blood", "transform": {"position": [0, 0, -0.3]}, "components": [
                {"type": "ParticleSystem", "id": "blood", "materials": ["Balls/Materials/Blood"],
                 "playOnAwake": False, "looping": False, "duration": 0.6,
                 "startLifetime": 0.5, "startLifetimeMax": 0.9, "startSpeed": 1.5, "startSpeedMax": 3.2,
                 "startSize": 0.08, "startSizeMax": 0.16, "gravityModifier": 0.9, "simulationSpace": "World",
                 "shapeType": "Sphere", "shapeRadius": 0.2, "endColor": [0.5, 0.0, 0.02, 0], "endSize": 0.05,
                 "bursts": [{"time": 0, "count": 36, "cycles": 1, "interval": 0.01}]}]},
        ]}
    appear = {"name": "Appear", "transform": {"position": [0, 0, -0.3]}, "components": [
        {"type": "ParticleSystem", "id": "appear", "materials": ["Balls/Materials/Sparkle"],
         "playOnAwake": False, "looping": False, "duration": 0.5,
         "startLifetime": 0.35, "startLifetimeMax": 0.7, "startSpeed": 2.0, "startSpeedMax": 3.5,
         "startSize": 0.08, "startSizeMax": 0.18, "gravityModifier": 0.2, "simulationSpace": "World",
         "shapeType": "Sphere", "shapeRadius": 0.4, "endColor": [1, 1, 1, 0], "endSize": 0.02,
         "bursts": [{"time": 0, "count": 30, "cycles": 1, "interval": 0.01}]}]}
    ball = {
        "name": "Ball", "tag": "Ball",
        "components": [
            {"type": "CircleCollider2D", "radius": 0.5, "sharedMaterial": "Balls/Ball"},
            {"type": "Rigidbody2D", "mass": 1.0, "angularDrag": 0.2,
             "collisionDetectionMode": "Continuous"},
            {"type": "Ball", "_body": {"ref": "body"}, "_eyes": [{"ref": "eyeL"}, {"ref": "eyeR"}],
             "_faceNormal": {"ref": "faceNormal"}, "_faceDead": {"ref": "faceDead"},
             "_LookTarget": {"ref": "lookTarget"}, "_appearParticles": [{"ref": "appear"}]},
            {"type": "Charred", "_CharredMaterial": "Balls/Materials/Charred",
             "_IgnoreRendererNames": ["Number", "White", "Pupil", "Stroke"]},
        ],
        "children": [body, {"name": "LookTarget", "id": "lookTarget", "transform": {"position": [0, 0.12, -0.53]}}, appear]}
    write("Ball.prefab.json", ball)
    write("Balls/Ball.physicsMaterial2D.json", {"friction": 0.5, "bounciness": 0.1})


def particles(pid, material, count, speed, size, colour_end, gravity=0.4, radius=0.3, lifetime=(0.4, 0.8)):
    return {"type": "ParticleSystem", "id": pid, "materials": [material], "playOnAwake": False, "looping": False,
            "duration": 0.6, "startLifetime": lifetime[0], "startLifetimeMax": lifetime[1],
            "startSpeed": speed[0], "startSpeedMax": speed[1], "startSize": size[0], "startSizeMax": size[1],
            "gravityModifier": gravity, "simulationSpace": "World", "shapeType": "Sphere", "shapeRadius": radius,
            "endColor": colour_end, "endSize": size[0] * 0.3,
            "bursts": [{"time": 0, "count": count, "cycles": 1, "interval": 0.01}]}


def traps():
    write("Traps/Materials/Steel.material.json", {"shader": "Standard", "color": "#B9C2CC"})
    write("Traps/Materials/SteelBase.material.json", {"shader": "Standard", "color": "#59636E"})
    write("Traps/Materials/BombBody.material.json", {"shader": "Standard", "color": "#2A2D34"})
    write("Traps/Materials/Fuse.material.json", {"shader": "Standard", "color": "#C8A165"})
    write("Traps/Materials/Spark.material.json", {"shader": "Particles/Additive", "color": [1.0, 0.7, 0.2, 1.0]})
    write("Traps/Materials/Explosion.material.json", {"shader": "Particles/Additive", "color": [1.0, 0.55, 0.15, 1.0]})
    write("Traps/Materials/Smoke.material.json", {"shader": "Particles/Alpha Blended", "color": [0.25, 0.22, 0.2, 0.8]})
    write("Traps/Meshes/Spike.mesh.json", {"primitive": "box", "size": [0.21, 0.21, 0.3]})
    write("Traps/Meshes/NeedleBase.mesh.json", {"primitive": "box", "size": [3.0, 0.14, 0.4]})
    write("Traps/Meshes/BombBody.mesh.json", {"primitive": "sphere", "radius": 0.42, "segments": 24, "rings": 14})
    write("Traps/Meshes/Fuse.mesh.json", {"primitive": "cylinder", "radius": 0.05, "height": 0.28, "segments": 10})
    write("Traps/Meshes/Cap.mesh.json", {"primitive": "cylinder", "radius": 0.14, "height": 0.1, "segments": 16})

    # A row of spikes 3 units long: diamonds standing on a steel bar.
    spikes = [{"name": "Spike", "transform": {"position": [-1.35 + i * 0.3, 0.1, 0], "rotation": [0, 0, 45]},
               "components": [{"type": "MeshFilter", "mesh": "Traps/Meshes/Spike"},
                              {"type": "MeshRenderer", "materials": ["Traps/Materials/Steel"]}]} for i in range(10)]
    needle = {
        "name": "Needle", "tag": "Trap",
        "components": [{"type": "BoxCollider2D", "size": [3.0, 0.36], "offset": [0, 0.04]},
                       {"type": "Needle", "_particles": [{"ref": "splash"}]}],
        "children": [
            {"name": "Base", "transform": {"position": [0, -0.05, 0]},
             "components": [{"type": "MeshFilter", "mesh": "Traps/Meshes/NeedleBase"},
                            {"type": "MeshRenderer", "materials": ["Traps/Materials/SteelBase"]}]},
            {"name": "Spikes", "children": spikes},
            {"name": "Splash", "transform": {"position": [0, 0.25, -0.3]},
             "components": [particles("splash", "Balls/Materials/Blood", 40, (1.5, 3.5), (0.08, 0.16),
                                      [0.5, 0.0, 0.02, 0], gravity=1.0, radius=0.15)]},
        ]}
    write("Traps/Needle.prefab.json", needle)

    bomb = {
        "name": "Bomb", "tag": "Trap",
        "components": [{"type": "CircleCollider2D", "radius": 0.42},
                       {"type": "Rigidbody2D", "mass": 2.0, "angularDrag": 0.3},
                       {"type": "Bomb", "_particles": [{"ref": "blast"}, {"ref": "smoke"}]}],
        "children": [
            {"name": "Body", "components": [{"type": "MeshFilter", "mesh": "Traps/Meshes/BombBody"},
                                            {"type": "MeshRenderer", "materials": ["Traps/Materials/BombBody"]}]},
            {"name": "Cap", "transform": {"position": [0.16, 0.36, 0], "rotation": [0, 0, -25]},
             "components": [{"type": "MeshFilter", "mesh": "Traps/Meshes/Cap"},
                            {"type": "MeshRenderer", "materials": ["Traps/Materials/SteelBase"]}]},
            {"name": "Fuse", "transform": {"position": [0.24, 0.5, 0], "rotation": [0, 0, -35]},
             "components": [{"type": "MeshFilter", "mesh": "Traps/Meshes/Fuse"},
                            {"type": "MeshRenderer", "materials": ["Traps/Materials/Fuse"]}]},
            {"name": "FuseSpark", "transform": {"position": [0.33, 0.62, -0.05], "rotation": [-90, 0, 0]},
             "components": [{"type": "ParticleSystem", "materials": ["Traps/Materials/Spark"], "playOnAwake": True,
                             "looping": True, "duration": 1, "rateOverTime": 30, "startLifetime": 0.15,
                             "startLifetimeMax": 0.3, "startSpeed": 0.6, "startSpeedMax": 1.2, "startSize": 0.05,
                             "startSizeMax": 0.1, "simulationSpace": "Local", "shapeType": "Cone",
                             "shapeAngle": 35, "shapeRadius": 0.02, "endColor": [1, 0.3, 0.1, 0]}]},
            {"name": "Blast", "transform": {"position": [0, 0, -0.4]},
             "components": [particles("blast", "Traps/Materials/Explosion", 60, (2.5, 5.5), (0.15, 0.35),
                                      [1, 0.2, 0.05, 0], gravity=0.1, radius=0.3, lifetime=(0.25, 0.55))]},
            {"name": "Smoke", "transform": {"position": [0, 0, -0.35]},
             "components": [particles("smoke", "Traps/Materials/Smoke", 24, (0.6, 1.4), (0.35, 0.6),
                                      [0.3, 0.3, 0.3, 0], gravity=-0.15, radius=0.35, lifetime=(0.8, 1.4))]},
        ]}
    write("Traps/Bomb.prefab.json", bomb)

    write("DeadZone.prefab.json", {
        "name": "DeadZone", "tag": "DeadLine",
        "components": [{"type": "BoxCollider2D", "size": [40, 2], "isTrigger": True}]})


if __name__ == "__main__":
    assets()
    prefab()
    traps()
