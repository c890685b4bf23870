/*
 * Gives the asset tests a component whose reflected fields cover numbers, an enum, vectors, a
 * colour, nested structs and references, plus a folder on disk to load from. A fixture registers
 * the component so that files can name it by type, writes its files through the folder object and
 * then initialises the assets with that folder's root.
 */
#pragma once
// Test components and a throw-away asset folder for the asset layer's tests.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"

namespace engine::testing {

enum class Fruit { Apple, Pear, Plum };

}  // namespace engine::testing

template <> struct engine::EnumNames<engine::testing::Fruit> {
    // The list keeps the enumerator order: Plum has value 2 and is names[2].
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Apple", "Pear", "Plum"};
};

namespace engine::testing {

struct Spot {
    Vector2 at;
    int weight = 1;
    void Reflect(Reflector& r) {
        r("at", at);
        r("weight", weight);
    }
};

class Basket : public Component {
    VORRO_COMPONENT(Basket)
public:
    int count = 0;
    float speed = 1.5f;
    bool open = false;
    std::string label;
    Fruit fruit = Fruit::Apple;
    Vector3 offset;
    Quaternion tilt;
    Color tint = Color::white();
    std::vector<Spot> spots;
    std::vector<int> numbers;
    Ref<Entik> partner;
    Ref<Basket> other;
    std::vector<Ref<Transform>> marks;

    // Run-time state: never copied.
    int awakeCalls = 0;
    int hits = 0;

    void Awake() override { ++awakeCalls; }
    // Lists the fields that files and copies carry. A field left out here, such as hits, starts at
    // its default in a copy.
    void Reflect(Reflector& r) override {
        r("count", count);
        r("speed", speed);
        r("open", open);
        r("label", label);
        r("fruit", fruit);
        r("offset", offset);
        r("tilt", tilt);
        r("tint", tint);
        r("spots", spots);
        r("numbers", numbers);
        r("partner", partner);
        r("other", other);
        r("marks", marks);
    }
};

inline void RegisterTestComponents() { ComponentRegistry::Get().Register<Basket>(); }

// A fresh assets folder with scenes/ and resources/ under the system temp folder.
class TempAssets {
public:
    TempAssets() {
        // current_test_info() is null outside a running test, so an instance has to be created
        // within one, as a fixture member is.
        root_ = std::filesystem::temp_directory_path() /
                ("vorro-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before the destructor leaves its files, and the same seed and test name
        // lead back to the same folder.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "resources");
    }
    ~TempAssets() { std::filesystem::remove_all(root_); }
    void Write(const std::string& relative, const std::string& text) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write returns.
        std::ofstream(path) << text;
    }
    std::string root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

}  // namespace engine::testing
