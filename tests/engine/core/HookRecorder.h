/*
 * Turns lifecycle calls into text that tests can compare: each hook appends its label and name,
 * such as "child.OnDestroy", to a journal owned by the test. That journal must outlive the
 * component, since hooks still arrive during teardown.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::testing {

class HookRecorder : public Component {
    VORRO_COMPONENT(HookRecorder)
public:
    std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    int updates = 0;
    int starts = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        ++starts;
        Note("Start");
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        // Without a journal nothing is written, but the start and update counters still go up.
        if (journal) journal->push_back(label + "." + hook);
    }
};

}  // namespace engine::testing
