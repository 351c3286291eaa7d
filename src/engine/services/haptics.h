#pragma once
// Haptics: the three vibrations the game uses.
namespace engine {

enum class HapticKind { Soft, Medium, Warning };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticKind kind) = 0;
};

}  // namespace engine
