/*
 * Keeps a count of open scopes and two queues of released objects, separately for each thread.
 * While the count is above zero, release() only queues. When the last scope closes, flush()
 * deletes until both queues stay empty.
 */
#include "engine/DisposalScope.h"

#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"

namespace engine {

namespace {

struct Graveyard {
    int depth = 0;
    std::vector<Entity*> entities;
    std::vector<Component*> components;
};

Graveyard& graveyard() {
    thread_local Graveyard g;
    return g;
}

// Frees everything queued; frees that these deletions cause are queued and freed in the same loop.
void flush(Graveyard& g) {
    // Keeps the count above zero, so releases made by destructors are queued and a scope opened in
    // one does not start a nested flush.
    ++g.depth;
    while (!g.entities.empty() || !g.components.empty()) {
        // Moved out first, since a destructor may push into the queue while this batch is walked.
        auto components = std::move(g.components);
        g.components.clear();
        for (Component* c : components) delete c;
        auto entities = std::move(g.entities);
        g.entities.clear();
        for (Entity* e : entities) delete e;
    }
    --g.depth;
}

}  // namespace

DisposalScope::DisposalScope() { ++graveyard().depth; }

DisposalScope::~DisposalScope() {
    auto& g = graveyard();
    if (--g.depth == 0) flush(g);
}

bool DisposalScope::active() { return graveyard().depth > 0; }

void DisposalScope::release(Entity* entity) {
    if (!entity) return;
    auto& g = graveyard();
    if (g.depth > 0) {
        g.entities.push_back(entity);
    } else {
        delete entity;
    }
}

void DisposalScope::release(Component* component) {
    if (!component) return;
    auto& g = graveyard();
    if (g.depth > 0) {
        g.components.push_back(component);
    } else {
        delete component;
    }
}

}  // namespace engine
