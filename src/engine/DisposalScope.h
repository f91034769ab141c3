// Defers freeing disposed entities and components until the outermost scope ends, so that code still
// running inside them (an update, a removal hook, a listener) never touches freed memory.
#pragma once

namespace engine {

class Entity;
class Component;

// The engine opens one around every frame, pointer dispatch, timer run and disposal; open one yourself
// around any other code that may dispose entities while holding raw pointers into the tree.
class DisposalScope {
  public:
    DisposalScope();
    ~DisposalScope();
    DisposalScope(const DisposalScope&) = delete;
    DisposalScope& operator=(const DisposalScope&) = delete;

    [[nodiscard]] static bool active();

    // Frees at once when no scope is open, otherwise when the outermost one closes.
    static void release(Entity* entity);
    static void release(Component* component);
};

}  // namespace engine
