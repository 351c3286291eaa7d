#pragma once
// Analytics: design events with a name and a value.
#include <string_view>

namespace engine {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual bool IsInitialized() const = 0;
    virtual void DesignEvent(std::string_view name, float value) = 0;
};

}  // namespace engine
