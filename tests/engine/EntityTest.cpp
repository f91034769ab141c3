/*
 * Checks entity trees and their components by comparing one shared text log. Probes append their
 * key and hook name to it, so a single comparison covers both which hooks ran and in what order.
 * The tests hang children under one root, drive them with update, and take parts down through
 * dispose, remove or removeChild, often from inside a hook that is still running. Handles are
 * taken before the teardown, since a plain reference could not be asked afterwards whether its
 * object still exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/DisposalScope.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"

namespace engine {
namespace {

// Logs its hooks as "key.hook " and runs an optional action from onUpdate / onRemoved.
class Probe : public Component {
  public:
    Probe(std::string key, std::string& log) : key_(std::move(key)), log_(log) {}
    // The entity files the probe under this name, so two probes with equal keys compete for one
    // slot. The view points into key_ and is valid only as long as the probe is.
    [[nodiscard]] std::string_view name() const override { return key_; }

    // Set by a test after the probe is added, too late to influence onAdded. The probe passes
    // itself in, so a lambda without captures can still reach the owner.
    std::function<void(Probe&)> whenUpdated;
    std::function<void(Probe&)> whenRemoved;

    void onAdded() override { log_ += key_ + ".added "; }
    void onStart() override { log_ += key_ + ".start "; }
    void onUpdate(float) override {
        log_ += key_ + ".update ";
        // The log entry is written before the action runs, so whatever the action triggers appears
        // after it in the log. An empty std::function would throw when called, hence the check.
        if (whenUpdated) whenUpdated(*this);
    }
    void onRemoved() override {
        log_ += key_ + ".removed ";
        if (whenRemoved) whenRemoved(*this);
    }

  private:
    std::string key_;
    // A reference, so the string has to outlive the probe, whose removal hook still writes to it.
    std::string& log_;
};

struct Tree : ::testing::Test {
    // Declared before root and therefore destroyed after it: probes still in the tree log their
    // removal while root goes away.
    std::string log;
    EntityPtr root = Entity::create("root");

    Entity& child(Entity& parent, const std::string& name) { return parent.addChild(Entity::create(name)); }
    // Adding runs onAdded at once, so the log already holds an "added" entry on return. Tests that
    // care only about later hooks clear the log first.
    Probe& probe(Entity& e, const std::string& key) { return e.add(std::make_unique<Probe>(key, log)); }
};

// Start is not part of adding: it comes with the first update, just before it, and is not repeated
// by the second.
TEST_F(Tree, HooksRunInLifeCycleOrder) {
    Entity& a = child(*root, "a");
    probe(a, "p");
    root->update(0.1f);
    root->update(0.1f);
    a.dispose();
    EXPECT_EQ(log, "p.added p.start p.update p.update p.removed ");
}

TEST_F(Tree, AddingUnderAnExistingKeyReplacesTheOldComponent) {
    Entity& a = child(*root, "a");
    Probe& first = probe(a, "k");
    const core::Handle<Probe> firstHandle(&first);
    Probe& second = probe(a, "k");
    // The old component gets its removal hook before the new one is added, so the two never hold
    // the key together.
    EXPECT_EQ(log, "k.added k.removed k.added ");
    EXPECT_EQ(firstHandle.get(), nullptr);
    EXPECT_EQ(a.get("k"), &second);
    EXPECT_EQ(a.components().size(), 1u);
}

TEST_F(Tree, ComponentDisposingItsEntityFromRemovalHookIsSafe) {
    // The pattern of a sprite that takes its whole entity with it when it is removed.
    Entity& a = child(*root, "a");
    child(a, "kid");
    probe(a, "before");
    probe(a, "self").whenRemoved = [](Probe& p) { p.owner()->dispose(); };
    probe(a, "after");
    const core::Handle<Entity> handle(&a);

    // The removal hook disposes the entity while remove is still at work on it. From here on the
    // reference a must not be used, so the checks go through the handle and root.
    a.remove("self");

    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(log, "before.added self.added after.added self.removed before.removed after.removed ");
}

TEST_F(Tree, DisposingAnEntityWhoseComponentDisposesItAgainRemovesEachComponentOnce) {
    Entity& a = child(*root, "a");
    probe(a, "self").whenRemoved = [](Probe& p) { p.owner()->dispose(); };
    probe(a, "other");
    log.clear();
    // The outer dispose calls self's removal hook, which calls dispose again. Neither call may
    // repeat self's hook or skip the other probe's.
    a.dispose();
    EXPECT_EQ(log, "self.removed other.removed ");
}

TEST_F(Tree, ComponentDisposingItsEntityFromUpdateStopsThatEntityOnly) {
    Entity& a = child(*root, "a");
    probe(a, "killer").whenUpdated = [](Probe& p) { p.owner()->dispose(); };
    probe(a, "later");
    probe(child(a, "kid"), "kid");
    probe(child(*root, "b"), "sibling");
    log.clear();

    root->update(0.1f);

    // Neither later nor kid gets a start or an update, yet both get their removal hook, the
    // entity's own components before those of its child. The walk then goes on to b.
    EXPECT_EQ(
        log,
        "killer.start killer.update killer.removed later.removed kid.removed sibling.start sibling.update ");
    EXPECT_EQ(root->childCount(), 1u);
    root->update(0.1f);  // the freed entity is gone from the next traversal
}

TEST_F(Tree, DisposingTheParentFromAChildsUpdateSkipsTheRestOfTheParent) {
    Entity& parent = child(*root, "parent");
    // The parent is disposed while its own children are being walked, two levels below root. The
    // walk must drop second and still reach uncle.
    probe(child(parent, "first"), "first").whenUpdated = [&](Probe&) { parent.dispose(); };
    probe(child(parent, "second"), "second");
    probe(child(*root, "uncle"), "uncle");
    log.clear();

    root->update(0.1f);

    EXPECT_EQ(log.find("second.update"), std::string::npos);
    EXPECT_NE(log.find("uncle.update"), std::string::npos);
    EXPECT_EQ(root->childCount(), 1u);
    EXPECT_EQ(root->childAt(0)->name(), "uncle");
}

TEST_F(Tree, DisposingTwiceIsHarmless) {
    Entity& a = child(*root, "a");
    probe(a, "p");
    const core::Handle<Entity> handle(&a);
    {
        DisposalScope keepMemory;  // lets the test call dispose twice on the same object
        a.dispose();
        a.dispose();
        EXPECT_TRUE(a.disposed());
    }
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(log, "p.added p.removed ");
}

TEST_F(Tree, HandlesResolveToNullOnceTheirTargetIsGone) {
    Entity& a = child(*root, "a");
    Probe& p = probe(a, "p");
    Probe& q = probe(a, "q");
    const core::Handle<Entity> entity(&a);
    const core::Handle<Probe> removed(&p);
    // A handle to the base type can follow a derived object.
    const core::Handle<Component> kept(&q);
    EXPECT_EQ(entity.get(), &a);

    p.dispose();
    EXPECT_EQ(removed.get(), nullptr);
    EXPECT_EQ(kept.get(), &q);

    a.dispose();
    EXPECT_EQ(entity.get(), nullptr);
    EXPECT_EQ(kept.get(), nullptr);
    EXPECT_FALSE(static_cast<bool>(core::Handle<Entity>()));
}

TEST_F(Tree, WhatIsAddedDuringAnUpdateWaitsForTheNextOne) {
    Entity& a = child(*root, "a");
    probe(a, "spawner").whenUpdated = [&](Probe& p) {
        // Without this check the second update would spawn another pair and the last expected log
        // would not match.
        if (p.owner()->has("late")) return;
        probe(*p.owner(), "late");
        probe(child(*root, "newcomer"), "newcomer");
    };
    log.clear();
    root->update(0.1f);
    EXPECT_EQ(log, "spawner.start spawner.update late.added newcomer.added ");
    log.clear();
    root->update(0.1f);
    EXPECT_EQ(log, "spawner.update late.start late.update newcomer.start newcomer.update ");
}

TEST_F(Tree, RemovedChildKeepsItsStateAndDroppingItDisposes) {
    Entity& a = child(*root, "a");
    probe(a, "p");
    child(*root, "b");
    EntityPtr detached = root->removeChild(a);
    ASSERT_TRUE(detached);
    EXPECT_EQ(detached->parent(), nullptr);
    EXPECT_FALSE(detached->disposed());
    // The entity is no longer a child of root, so there is nothing to hand over and the result is
    // null.
    EXPECT_EQ(root->removeChild(*detached), nullptr);

    // Moving to the top is remove + add.
    Entity& back = root->addChild(std::move(detached));
    // Adding appends by default: b moved to index 0 when a left, so a comes back at index 1.
    EXPECT_EQ(root->childAt(1), &back);
    const core::Handle<Entity> handle(&back);
    EntityPtr again = root->removeChild(back);
    log.clear();
    // Dropping the owning pointer is enough to dispose the entity, with its removal hooks, without
    // a call to dispose.
    again.reset();
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(log, "p.removed ");
}

TEST_F(Tree, FindChildSearchesTheWholeSubtreeNearestLevelFirst) {
    Entity& a = child(*root, "a");
    Entity& deep = child(child(a, "x"), "target");
    EXPECT_EQ(root->findChild("target"), &deep);
    // This one is added after a and all that is below it, but sits one level under root instead of
    // three, so it wins.
    Entity& shallow = child(*root, "target");
    EXPECT_EQ(root->findChild("target"), &shallow);
    EXPECT_EQ(root->findChild("missing"), nullptr);
    EXPECT_EQ(a.findChild("a"), nullptr);  // not itself
}

TEST_F(Tree, ChildrenAddedFirstOrLastKeepTheirOrder) {
    child(*root, "b");
    root->addChild(Entity::create("a"), /*append=*/false);
    child(*root, "c");
    std::string names;
    for (Entity* e : root->children()) names += e->name();
    EXPECT_EQ(names, "abc");
}

TEST_F(Tree, AddingToADisposedEntityDisposesTheChild) {
    EntityPtr loose = Entity::create("loose");
    loose->dispose();
    EntityPtr kid = Entity::create("kid");
    const core::Handle<Entity> handle(kid.get());
    // Ownership moves into the call, so kid is empty afterwards and only the handle can tell that
    // the child is gone.
    loose->addChild(std::move(kid));
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(loose->childCount(), 0u);
}

TEST_F(Tree, ComponentAddedWhileDisposingGetsNoHooksAndDisposalEnds) {
    Entity& a = child(*root, "a");
    // The hook adds a component to an entity that is already being disposed. If that component
    // were given hooks the log would show them, and a disposal that kept picking up new components
    // might not end.
    probe(a, "p").whenRemoved = [&](Probe& p) { probe(*p.owner(), "late"); };
    log.clear();
    a.dispose();
    EXPECT_EQ(log, "p.removed ");
}

TEST_F(Tree, DisposerDisposesConnectionsAndCleanupsWithItsEntity) {
    Entity& a = child(*root, "a");
    core::Signal<> signal;
    int heard = 0, cleaned = 0;
    Disposer& disposer = Disposer::of(a);
    EXPECT_EQ(&Disposer::of(a), &disposer);
    disposer.connect(signal, [&] { ++heard; });
    disposer.add([&] { ++cleaned; });
    signal.emit();
    a.dispose();
    // The signal outlives the entity. This second emit must reach nobody, so heard stays at 1.
    signal.emit();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(cleaned, 1);
}

}  // namespace
}  // namespace engine
