#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class GameObject;
class Transform;
using Json = nlohmann::json;

// What a load is working on, so that every error names the file, the object and the field.
class LoadContext {
  public:
    explicit LoadContext(std::string file) : file_(std::move(file)) { pushIdScope(); }

    const std::string& file() const { return file_; }

    // Which set of names a name-given number is looked up in (see NameResolver); -1: any.
    int nameDomain() const { return nameDomain_; }
    void setNameDomain(int d) { nameDomain_ = d; }

    // "file: object 'path', component Type, field 'f': message"
    void error(const std::string& message);
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    std::string where() const;

    // Object ids are local to one file; a template instance gets a scope of its own.
    using IdMap = std::unordered_map<std::string, GameObject*>;
    void pushIdScope() { scopes_.push_back(std::make_shared<IdMap>()); }
    void popIdScope() { scopes_.pop_back(); }
    std::shared_ptr<IdMap> idScope() const { return scopes_.back(); }
    void registerId(const std::string& id, GameObject* go);

    // References are resolved once every object of the load exists.
    void defer(std::function<void()> f);
    void runDeferred();

    // Scoped names for error messages.
    struct Scope {
        Scope(std::vector<std::string>& stack, std::string name) : stack_(stack) {
            stack_.push_back(std::move(name));
        }
        ~Scope() { stack_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        std::vector<std::string>& stack_;
    };
    // An object by its name under `parent`; the path from the root is only made when an error
    // names it, so that deep nesting costs nothing while all is well.
    struct ObjectScope {
        ObjectScope(LoadContext& c, std::string name, const Transform* parent) : c_(c) {
            c_.objects_.push_back(std::move(name));
            c_.objectParents_.push_back(parent);
            c_.objectFieldMarks_.push_back(c_.fields_.size());
        }
        ~ObjectScope() {
            c_.objects_.pop_back();
            c_.objectParents_.pop_back();
            c_.objectFieldMarks_.pop_back();
        }
        ObjectScope(const ObjectScope&) = delete;
        ObjectScope& operator=(const ObjectScope&) = delete;

      private:
        LoadContext& c_;
    };
    ObjectScope object(std::string path, const Transform* parent = nullptr) {
        return ObjectScope(*this, std::move(path), parent);
    }
    Scope component(std::string type) { return Scope(components_, std::move(type)); }
    Scope field(std::string name) { return Scope(fields_, std::move(name)); }

    // Snapshot of the current position, for deferred work that reports later.
    struct Position {
        std::string object, component, field;
    };
    Position position() const;
    void errorAt(const Position& p, const std::string& message);

  private:
    std::string file_;
    int nameDomain_ = -1;
    std::vector<std::string> errors_;
    std::vector<std::shared_ptr<IdMap>> scopes_;
    std::vector<std::function<void()>> deferred_;
    std::string objectPath() const;
    std::string fieldPath() const;
    std::vector<std::string> objects_, components_, fields_;
    std::vector<const Transform*> objectParents_;
    // Where the innermost object's own fields start: a child's field is not its parent's.
    std::vector<std::size_t> objectFieldMarks_;
};

}  // namespace eng
