/*
 * Reads a stage's prefab JSON and tallies what the stage is built from. The layout file is parsed,
 * then a recursive walk adds every node it reaches, nested children included, to one shared
 * survey. That survey can then be put into words, which needs nothing but its counts and path
 * list.
 */
#include "tools/stage-lab/StageSurvey.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace vorro_lab {

using nlohmann::json;

namespace {

void Walk(const json& node, StageSurvey& s) {
    if (!node.is_object()) return;
    const std::string prefab = node.value("prefab", "");
    if (prefab == "Ball") ++s.balls;
    if (prefab == "Traps/Bomb") ++s.bombs;
    if (prefab == "Traps/Needle") ++s.needles;
    // A spinner's or pusher's mover may come from its part prefab alone.
    bool spins = prefab == "Stages/Parts/Spinner", pushes = prefab == "Stages/Parts/Pusher";
    if (node.contains("components") && node["components"].is_array())
        for (const auto& c : node["components"]) {
            const std::string type = c.value("type", "");
            if (type == "RotationController") spins = true;
            if (type == "MoveRigidbodyAlongPositionsController") pushes = true;
            if (type == "MultipleTransformController") ++s.poseParts;
            // Each such component adds its own entry, so one node can give several; without a loop
            // mode or a position array it reads "None/0".
            if (type == "MoveAlongPositionsController") {
                const auto points = c.contains("_Positions") && c["_Positions"].is_array() ? c["_Positions"].size() : 0;
                s.paths.push_back(c.value("_LoopMode", std::string("None")) + "/" + std::to_string(points));
            }
        }
    // Adding a bool counts the node once, even when both its prefab and a component mark it as a
    // spinner.
    s.spinners += spins;
    s.forceMovers += pushes;
    if (node.contains("children") && node["children"].is_array())
        for (const auto& child : node["children"]) Walk(child, s);
}

}  // namespace

StageSurvey StageSurvey::Of(const std::string& assets, int layout) {
    StageSurvey s;
    std::ifstream in(std::filesystem::path(assets) / "resources" / "Stages" / ("Stage" + std::to_string(layout) + ".prefab.json"));
    // With exceptions off, a missing or malformed file gives a discarded value, which is no
    // object, so `found` stays false and the counts stay zero.
    const json doc = json::parse(in, nullptr, false);
    if (!doc.is_object()) return s;
    s.found = true;
    Walk(doc, s);
    return s;
}

std::string StageSurvey::Mechanics() const {
    std::string out = std::to_string(balls) + " balls";
    auto add = [&](int n, const std::string& what) {
        // Zero is left out and one drops its number: 3 balls, 1 needle and 2 spinners give "3
        // balls, needle, 2 spinners".
        if (n > 0) out += ", " + (n > 1 ? std::to_string(n) + " " : std::string()) + what;
    };
    add(needles, needles > 1 ? "needles" : "needle");
    add(bombs, bombs > 1 ? "bombs" : "bomb");
    add(spinners, spinners > 1 ? "spinners" : "spinner");
    add(poseParts, "poses");
    add(forceMovers, forceMovers > 1 ? "force movers" : "force mover");
    for (const auto& p : paths) out += ", path " + p;
    return out;
}

}  // namespace vorro_lab
