/*
 * Turns a C++ field type into a table of function pointers, so code holding only a void* and a
 * TypeDesc can read, write, resize or descend into the field. An object's Reflect hands its fields
 * to Reflector::operator(), which gets the one shared descriptor for the type from TypeOf<T> and
 * passes name, address and descriptor to the virtual Visit. A subclass decides what to do there;
 * FieldList just records the three. Each kind fills in its own group of pointers and leaves the
 * others null, so check kind or the pointer before calling.
 */
#pragma once
// Field reflection: each component lists its serialized fields once,
//
//   void Reflect(Reflector& r) override { r("_mStage", _mStage); r("Speed", Speed); }
//
// and the same list reads a scene file, writes a copy, and prints the object. A field's type is
// described by a TypeDesc, so readers and writers work on any supported type: numbers, bools,
// strings, enumerations, vectors, quaternions, colours, std::vector of any of these, nested
// records (types with a Reflect member), Ref<T> to scene objects and shared_ptr<T> to assets.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Entik;
class Reflector;

enum class FieldKind {
    Bool, Int, Float, String, Enum, Vector2, Vector3, Vector4, Quaternion, Color, Record, Array, Ref, Asset
};

// Names of an enumeration's values, for files that spell them out ("Cork" rather than 4).
// Specialise EnumNames<E> with `static constexpr const char* names[]` in value order, starting at
// `first` (consecutive values).
template <class E> struct EnumNames;

// Array, Record and Ref have no copy function: they are copied through their own accessors,
// element by element, field by field, or with getRef and setRef.
struct TypeDesc {
    FieldKind kind;
    const char* name;
    // Also set for Asset, where a copy shares ownership of the same asset instead of cloning it.
    void (*copy)(void* dst, const void* src) = nullptr;  // plain value kinds
    // Int, Float, Enum
    int64_t (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, int64_t) = nullptr;
    double (*getFloat)(const void*) = nullptr;
    void (*setFloat)(void*, double) = nullptr;
    const char* const* enumNames = nullptr;
    int enumNameCount = 0;
    // Value v is named enumNames[v - enumFirst], provided that index lies in 0..enumNameCount-1.
    // With first = 2 and three names, value 4 has index 2, the last name.
    int enumFirst = 0;
    // Record
    void (*reflect)(void*, Reflector&) = nullptr;
    // Array
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    // Points into the vector's own storage, so a resize can leave it dangling. The index is not
    // range-checked.
    void* (*at)(void*, size_t) = nullptr;
    const TypeDesc* element = nullptr;
    // Ref: the target as an Object, and setting it (false when the object is of the wrong type).
    Object* (*getRef)(const void*) = nullptr;
    bool (*setRef)(void*, Object*) = nullptr;
    // Ref to a component or interface: find it among an entik's components.
    Object* (*findOn)(Entik*) = nullptr;
    // Asset
    std::type_index (*assetType)() = nullptr;
    std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
    bool (*setAsset)(void*, std::shared_ptr<Asset>) = nullptr;
};

template <class T> const TypeDesc& TypeOf();

class Reflector {
public:
    virtual ~Reflector() = default;
    // Takes a non-const reference so that a visitor can write the field in place; the member's
    // type alone picks the descriptor.
    template <class T> void operator()(const char* name, T& field) { Visit(name, &field, TypeOf<T>()); }
    virtual void Visit(const char* name, void* field, const TypeDesc& type) = 0;
};

// Collects the fields of one object: name, address and type, in declaration order.
class FieldList : public Reflector {
public:
    // Owns nothing: an entry is valid only while the reflected object lives and stays where it is.
    struct Field {
        const char* name;
        void* address;
        const TypeDesc* type;
    };
    void Visit(const char* name, void* field, const TypeDesc& type) override {
        // Keeping the address of the descriptor works because TypeOf returns a static object.
        fields.push_back({name, field, &type});
    }
    // Compares text in declaration order, so the earlier of two equal names wins. The result
    // points into fields and is invalidated when another field is added.
    const Field* Find(const std::string& name) const {
        for (auto& f : fields)
            if (name == f.name) return &f;
        return nullptr;
    }
    std::vector<Field> fields;
};

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <class T> struct IsAssetPtr : std::false_type {};
// A shared_ptr to a type not derived from Asset is not matched, and ends at the static_assert in
// TypeOf.
template <class U> struct IsAssetPtr<std::shared_ptr<U>> : std::bool_constant<std::is_base_of_v<Asset, U>> {
    using Target = U;
};
template <class T>
concept HasReflect = requires(T& t, Reflector& r) { t.Reflect(r); };
// Without a specialisation EnumNames<E> is incomplete, so this is false and the enum is handled by
// number alone. The specialisation must be visible before TypeOf<E> is first used.
template <class E>
concept HasEnumNames = requires { EnumNames<E>::names; };

template <class T> void CopyValue(void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); }

// A plain function pointer keeps the search itself free of templates; the captureless lambda
// passed by TypeOf carries the wanted type.
Object* FindComponentOn(Entik* e, bool (*matches)(Object*));

}  // namespace detail

// Builds the descriptor on the first call for T and returns that same object from then on. The
// first matching branch wins, so the order of the tests matters.
template <class T> const TypeDesc& TypeOf() {
    static const TypeDesc desc = [] {
        // Must come before the integral test: bool is an integral type too and would otherwise be
        // described as Int.
        if constexpr (std::is_same_v<T, bool>) {
            return TypeDesc{FieldKind::Bool, "bool", &detail::CopyValue<T>};
        } else if constexpr (std::is_integral_v<T>) {
            TypeDesc d{FieldKind::Int, "int", &detail::CopyValue<T>};
            d.getInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
            // Narrows without a range check: 300 written to a uint8_t field is stored as 44.
            d.setInt = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
            return d;
        } else if constexpr (std::is_floating_point_v<T>) {
            TypeDesc d{FieldKind::Float, "float", &detail::CopyValue<T>};
            d.getFloat = [](const void* p) { return static_cast<double>(*static_cast<const T*>(p)); };
            d.setFloat = [](void* p, double v) { *static_cast<T*>(p) = static_cast<T>(v); };
            return d;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return TypeDesc{FieldKind::String, "string", &detail::CopyValue<T>};
        } else if constexpr (std::is_enum_v<T>) {
            TypeDesc d{FieldKind::Enum, "enum", &detail::CopyValue<T>};
            d.getInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
            // Any number is accepted, whether or not an enumerator has that value.
            d.setInt = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
            if constexpr (detail::HasEnumNames<T>) {
                d.enumNames = EnumNames<T>::names;
                // names has to be a real array, since std::size takes the count from its type.
                d.enumNameCount = static_cast<int>(std::size(EnumNames<T>::names));
                d.enumFirst = static_cast<int>(EnumNames<T>::first);
            }
            return d;
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return TypeDesc{FieldKind::Vector2, "Vector2", &detail::CopyValue<T>};
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return TypeDesc{FieldKind::Vector3, "Vector3", &detail::CopyValue<T>};
        } else if constexpr (std::is_same_v<T, Vector4>) {
            return TypeDesc{FieldKind::Vector4, "Vector4", &detail::CopyValue<T>};
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            return TypeDesc{FieldKind::Quaternion, "Quaternion", &detail::CopyValue<T>};
        } else if constexpr (std::is_same_v<T, Color>) {
            return TypeDesc{FieldKind::Color, "Color", &detail::CopyValue<T>};
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            TypeDesc d{FieldKind::Array, "array"};
            d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            // Growing appends value-initialised elements, so the element type must be
            // default-constructible; shrinking destroys the tail.
            d.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            d.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
            // Descriptors chain: std::vector<std::vector<float>> gives Array, whose element is
            // Array, whose element is Float.
            d.element = &TypeOf<E>();
            return d;
        } else if constexpr (detail::IsRef<T>::value) {
            using U = typename detail::IsRef<T>::Target;
            TypeDesc d{FieldKind::Ref, "Ref"};
            d.getRef = [](const void* p) -> Object* {
                U* target = static_cast<const T*>(p)->get();
                // An interface that does not derive from Object needs a run-time cast across to
                // it, so such a U must be polymorphic. A null target stays null.
                if constexpr (std::is_base_of_v<Object, U>) return target;
                else return dynamic_cast<Object*>(target);
            };
            d.setRef = [](void* p, Object* o) {
                if (!o) {
                    *static_cast<T*>(p) = nullptr;
                    return true;
                }
                U* target = dynamic_cast<U*>(o);
                // On a type mismatch the field keeps its old target.
                if (!target) return false;
                *static_cast<T*>(p) = T(target);
                return true;
            };
            // Left null for these two: an Entik is not one of its own components, and for Object
            // every component would match.
            if constexpr (!std::is_same_v<U, Entik> && !std::is_same_v<U, Object>) {
                d.findOn = [](Entik* e) {
                    return detail::FindComponentOn(e, [](Object* o) { return dynamic_cast<U*>(o) != nullptr; });
                };
            }
            return d;
        } else if constexpr (detail::IsAssetPtr<T>::value) {
            using U = typename detail::IsAssetPtr<T>::Target;
            TypeDesc d{FieldKind::Asset, "Asset", &detail::CopyValue<T>};
            // std::type_index has no default constructor, so a function pointer is used, which can
            // be null for the other kinds.
            d.assetType = [] { return std::type_index(typeid(U)); };
            d.getAsset = [](const void* p) -> std::shared_ptr<Asset> { return *static_cast<const T*>(p); };
            d.setAsset = [](void* p, std::shared_ptr<Asset> a) {
                if (!a) {
                    static_cast<T*>(p)->reset();
                    return true;
                }
                // The cast pointer shares ownership with the one passed in. On a mismatch the
                // field is left unchanged.
                auto typed = std::dynamic_pointer_cast<U>(a);
                if (!typed) return false;
                *static_cast<T*>(p) = typed;
                return true;
            };
            return d;
        } else if constexpr (detail::HasReflect<T>) {
            TypeDesc d{FieldKind::Record, "record"};
            d.reflect = [](void* p, Reflector& r) { static_cast<T*>(p)->Reflect(r); };
            return d;
        } else {
            // The condition depends on T, so it fires only when an unsupported type really reaches
            // this branch.
            static_assert(sizeof(T) == 0, "this field type cannot be reflected");
        }
    }();
    return desc;
}

}  // namespace engine
