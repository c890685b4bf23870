#pragma once
// A named, shared resource (material, mesh, clip, text...). Loaded by name through Resources
// and held by std::shared_ptr; components that use one keep it in a serialized field.
#include <memory>
#include <string>

namespace engine {

class Asset : public std::enable_shared_from_this<Asset> {
public:
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

private:
    std::string name_;
};

}  // namespace engine
