#pragma once
// The type-erased face of a component's Visit. A component lists its fields with a templated
// `template <class V> void Visit(V& v)`; the registry cannot name the scene loader's or the
// cloner's visitor types, so it hands every component a FieldAdapter, which forwards each
// field to one of FieldVisitor's virtual overloads. Plain values arrive as references; lists
// of records, enums, Refs, prefab and asset handles arrive through small access objects
// built on the stack (no allocation per field).
//
// Supported field types: bool, int, int64_t, uint64_t, float, double, std::string, Vec2,
// Vec3, Vec4, Quat, Color and std::vector of each; enums (by integer, or by name when
// EnumNames<E> is specialised); nested Visitable records and vectors of them; Ref<T> and
// std::vector<Ref<T>> for any T deriving Object (GameObject, Transform, a component);
// Prefab and std::vector<Prefab>; Asset<T> and std::vector<Asset<T>>.
#include <cstdint>
#include <utility>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/data/Visit.h"

namespace engine::content {

class FieldVisitor;
class Prefab;
template <class T>
class Asset;

// Enum value names: see engine/data/Visit.h.
using data::EnumName;
using data::EnumNames;

class EnumField {
public:
    virtual int64_t Get() const = 0;
    // False when the value does not fit the enum's underlying type.
    virtual bool Set(int64_t value) = 0;
    virtual std::span<const EnumName> Names() const = 0;

protected:
    ~EnumField() = default;
};

// A nested record: visits its fields with the given visitor.
class NestedField {
public:
    virtual void Visit(FieldVisitor& v) = 0;

protected:
    ~NestedField() = default;
};

class NestedListField {
public:
    virtual size_t Size() const = 0;
    // Resizing keeps the first elements; new ones are default-made.
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(size_t index, FieldVisitor& v) = 0;

protected:
    ~NestedListField() = default;
};

// A Ref<T>: the visitor learns what the field may point at through Accepts.
class RefField {
public:
    virtual Object* Get() const = 0;
    virtual bool Accepts(Object* target) const = 0;
    // Sets the handle; false (and the field unchanged) when the target is of another type.
    virtual bool Set(Object* target) = 0;
    virtual std::type_index TargetType() const = 0;

protected:
    ~RefField() = default;
};

class RefListField {
public:
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual Object* Get(size_t index) const = 0;
    virtual bool Accepts(Object* target) const = 0;
    virtual bool Set(size_t index, Object* target) = 0;
    virtual std::type_index TargetType() const = 0;

protected:
    ~RefListField() = default;
};

// An Asset<T>: a definition named by key.
class AssetField {
public:
    virtual const std::string& Key() const = 0;
    // Resolves the key among T's definitions; false (field unchanged) when unknown.
    virtual bool Set(std::string_view key) = 0;
    // Sets the key without looking it up (copies of a handle that was already set).
    virtual void Assign(std::string_view key) = 0;

protected:
    ~AssetField() = default;
};

class AssetListField {
public:
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual const std::string& Key(size_t index) const = 0;
    virtual bool Set(size_t index, std::string_view key) = 0;
    virtual void Assign(size_t index, std::string_view key) = 0;

protected:
    ~AssetListField() = default;
};

// The plain value types, as an X-list so visitors can write one override per type:
//   #define OVERRIDE(T) void Field(const char* n, T& f) override { Plain(n, f); }
//   GRIYA_PLAIN_FIELD_TYPES(OVERRIDE)
#define GRIYA_PLAIN_FIELD_TYPES(X)                                                                     \
    X(bool) X(int) X(int64_t) X(uint64_t) X(float) X(double) X(std::string) X(::engine::Vec2)         \
        X(::engine::Vec3) X(::engine::Vec4) X(::engine::Quat) X(::engine::Color) X(std::vector<bool>) \
            X(std::vector<int>) X(std::vector<int64_t>) X(std::vector<uint64_t>) X(std::vector<float>) \
                X(std::vector<double>) X(std::vector<std::string>) X(std::vector<::engine::Vec2>)      \
                    X(std::vector<::engine::Vec3>) X(std::vector<::engine::Vec4>)                      \
                        X(std::vector<::engine::Quat>) X(std::vector<::engine::Color>)

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
#define GRIYA_FIELD_VISITOR_PLAIN(T) virtual void Field(const char* name, T& field) = 0;
    GRIYA_PLAIN_FIELD_TYPES(GRIYA_FIELD_VISITOR_PLAIN)
#undef GRIYA_FIELD_VISITOR_PLAIN
    virtual void Field(const char* name, EnumField& field) = 0;
    virtual void Field(const char* name, NestedField& field) = 0;
    virtual void Field(const char* name, NestedListField& field) = 0;
    virtual void Field(const char* name, RefField& field) = 0;
    virtual void Field(const char* name, RefListField& field) = 0;
    virtual void Field(const char* name, Prefab& field) = 0;
    virtual void Field(const char* name, std::vector<Prefab>& field) = 0;
    virtual void Field(const char* name, AssetField& field) = 0;
    virtual void Field(const char* name, AssetListField& field) = 0;
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
concept PlainField = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, int64_t> ||
                     std::is_same_v<T, uint64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                     std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                     std::is_same_v<T, Vec4> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>;

template <class T>
inline constexpr bool kAlwaysFalse = false;

}  // namespace detail

template <class T>
void VisitField(FieldVisitor& v, const char* name, T& field);

// What a component's templated Visit is called with: each field goes to the FieldVisitor.
class FieldAdapter {
public:
    explicit FieldAdapter(FieldVisitor& v) : v_(v) {}
    template <class T>
    void operator()(const char* name, T& field) {
        VisitField(v_, name, field);
    }

private:
    FieldVisitor& v_;
};

// Visits every field of a Visitable value with an abstract visitor.
template <class T>
void VisitFields(T& value, FieldVisitor& v) {
    FieldAdapter adapter(v);
    value.Visit(adapter);
}

namespace detail {

template <class E>
class EnumFieldOf final : public EnumField {
public:
    explicit EnumFieldOf(E& f) : f_(f) {}
    int64_t Get() const override { return static_cast<int64_t>(f_); }
    bool Set(int64_t value) override {
        using U = std::underlying_type_t<E>;
        if (!std::in_range<U>(value)) return false;
        f_ = static_cast<E>(static_cast<U>(value));
        return true;
    }
    std::span<const EnumName> Names() const override { return EnumNames<E>::Get(); }

private:
    E& f_;
};

template <class T>
class NestedFieldOf final : public NestedField {
public:
    explicit NestedFieldOf(T& f) : f_(f) {}
    void Visit(FieldVisitor& v) override { VisitFields(f_, v); }

private:
    T& f_;
};

template <class T>
class NestedListFieldOf final : public NestedListField {
public:
    explicit NestedListFieldOf(std::vector<T>& f) : f_(f) {}
    size_t Size() const override { return f_.size(); }
    void Resize(size_t n) override { f_.resize(n); }
    void VisitElement(size_t i, FieldVisitor& v) override { VisitFields(f_[i], v); }

private:
    std::vector<T>& f_;
};

// A handle may name an interface; the object behind it is what the loader sees.
template <class T>
Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return p;
    else return dynamic_cast<Object*>(p);
}

template <class T>
class RefFieldOf final : public RefField {
public:
    explicit RefFieldOf(Ref<T>& f) : f_(f) {}
    Object* Get() const override { return AsObject(f_.get()); }
    bool Accepts(Object* target) const override { return target && dynamic_cast<T*>(target); }
    bool Set(Object* target) override {
        if (!target) {
            f_.reset();
            return true;
        }
        T* t = dynamic_cast<T*>(target);
        if (!t) return false;
        f_ = Ref<T>(t);
        return true;
    }
    std::type_index TargetType() const override { return typeid(T); }

private:
    Ref<T>& f_;
};

template <class T>
class RefListFieldOf final : public RefListField {
public:
    explicit RefListFieldOf(std::vector<Ref<T>>& f) : f_(f) {}
    size_t Size() const override { return f_.size(); }
    void Resize(size_t n) override { f_.resize(n); }
    Object* Get(size_t i) const override { return AsObject(f_[i].get()); }
    bool Accepts(Object* target) const override { return target && dynamic_cast<T*>(target); }
    bool Set(size_t i, Object* target) override {
        if (!target) {
            f_[i].reset();
            return true;
        }
        T* t = dynamic_cast<T*>(target);
        if (!t) return false;
        f_[i] = Ref<T>(t);
        return true;
    }
    std::type_index TargetType() const override { return typeid(T); }

private:
    std::vector<Ref<T>>& f_;
};

}  // namespace detail

template <class T>
void VisitField(FieldVisitor& v, const char* name, T& field) {
    using namespace detail;
    if constexpr (PlainField<T>) {
        v.Field(name, field);
    } else if constexpr (std::is_enum_v<T>) {
        EnumFieldOf<T> a(field);
        v.Field(name, static_cast<EnumField&>(a));
    } else if constexpr (IsRef<T>::value) {
        RefFieldOf<typename IsRef<T>::Target> a(field);
        v.Field(name, static_cast<RefField&>(a));
    } else if constexpr (std::is_same_v<T, Prefab>) {
        v.Field(name, field);
    } else if constexpr (IsAsset<T>::value) {
        auto a = field.Access();
        v.Field(name, static_cast<AssetField&>(a));
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        if constexpr (PlainField<E>) {
            v.Field(name, field);
        } else if constexpr (IsRef<E>::value) {
            RefListFieldOf<typename IsRef<E>::Target> a(field);
            v.Field(name, static_cast<RefListField&>(a));
        } else if constexpr (std::is_same_v<E, Prefab>) {
            v.Field(name, field);
        } else if constexpr (IsAsset<E>::value) {
            auto a = E::ListAccess(field);
            v.Field(name, static_cast<AssetListField&>(a));
        } else if constexpr (data::Visitable<E>) {
            NestedListFieldOf<E> a(field);
            v.Field(name, static_cast<NestedListField&>(a));
        } else {
            static_assert(kAlwaysFalse<T>, "this list's element type cannot be a scene field");
        }
    } else if constexpr (data::Visitable<T>) {
        NestedFieldOf<T> a(field);
        v.Field(name, static_cast<NestedField&>(a));
    } else {
        static_assert(kAlwaysFalse<T>, "this type cannot be a scene field");
    }
}

}  // namespace engine::content
