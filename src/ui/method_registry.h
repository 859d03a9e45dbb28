#pragma once

#include "ui/components.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace grumb {

// Methods that buttons and animation events call, registered by name ("Game.Clickes").
class MethodRegistry {
public:
    using Method = std::function<void(const MethodCall&)>;

    void add(std::string name, Method method) { methods_[std::move(name)] = std::move(method); }
    void add(std::string name, std::function<void()> plain) {
        methods_[std::move(name)] = [f = std::move(plain)](const MethodCall&) { f(); };
    }
    void addInt(std::string name, std::function<void(int)> withArg) {
        methods_[std::move(name)] = [f = std::move(withArg)](const MethodCall& call) { f(call.arg); };
    }
    bool has(std::string_view name) const { return methods_.find(name) != methods_.end(); }
    // Calls the named method; false when no such method is registered.
    bool call(const MethodCall& call) const {
        const auto it = methods_.find(call.method);
        if (it == methods_.end()) return false;
        it->second(call);
        return true;
    }
    const std::map<std::string, Method, std::less<>>& all() const { return methods_; }

private:
    std::map<std::string, Method, std::less<>> methods_;
};

} // namespace grumb
