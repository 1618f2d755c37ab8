#include <functional>
#include <map>

#include "base/reflection/type_builder.h"
#include "engine/application.h"
#include "engine/async/cancel.h"
#include "engine/async/waits.h"
#include "engine/data/data_file.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scenes.h"
#include "support/engine/engine_test.h"
#include "support/engine/near.h"

namespace engine {
namespace {

using support::Near;

std::string journal;

/// Writes each of its steps into the journal, and then runs the test's hook for it.
class StepProbe : public Component {
public:
    static void Reflect(base::TypeBuilder<StepProbe>& type) {
        type.Base<Component>()
            .Field<&StepProbe::peer>("peer")
            .Method<&StepProbe::Ping>("Ping")
            .Method<&StepProbe::Note>("Note", base::kPrivate);
    }

    Task<> Tick() {
        for (;;) {
            Note("tick");
            co_await NextFrame();
        }
    }

    Handle<StepProbe> peer;
    std::map<std::string, std::function<void()>> hooks;
    int fixedSteps = 0;

private:
    void Note(const std::string& step) {
        journal += (journal.empty() ? "" : " ") + Name() + "." + step;
        if (hooks.contains(step)) hooks[step]();
    }

    void Ping() { Note("ping"); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { ++fixedSteps; }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnParentChanged() override { Note("parent"); }
    void OnPause(bool) override { Note("pause"); }
    void OnQuit() override { Note("quit"); }
};

class WideTransform : public Transform {};

class WideUser : public Component {
    void AddRequiredComponents(SceneObject& owner) override { owner.EnsureComponent<WideTransform>(); }
};

class SceneTest : public support::EngineTest {
protected:
    SceneTest() { base::Register<StepProbe>("StepProbe"); }

    static std::string Journal() { return std::exchange(journal, {}); }

    static Handle<StepProbe> Make(std::string name, const Handle<Component>& parent = {}) {
        const auto object = SceneObject::Create(std::move(name));
        if (parent) object->GetTransform().SetParent(&parent->GetTransform());
        const auto probe = object->AddComponent<StepProbe>();
        journal.clear();
        return probe;
    }

    static Handle<SceneObject> Template(std::string_view yaml) { return ReadTemplate({"test", yaml}); }
};

TEST_F(SceneTest, StepsComeInOrderAndOnlyWhileEnabled) {
    const auto model = Template(
        "{name: a, StepProbe: {}, children: [{name: b, StepProbe: {}}, {name: off, active: false, StepProbe: {}}]}");
    Step();
    EXPECT_EQ(Journal(), "") << "a template gets no steps";

    const auto a = Instantiate(model);
    EXPECT_EQ(Journal(), "a.create b.create a.enable b.enable");
    Step();
    EXPECT_EQ(Journal(), "a.start b.start a.update b.update a.late b.late");

    a->FindComponent<StepProbe>()->SetEnabled(false);
    a->FindChild("b")->SetActive(false);
    Step();
    EXPECT_EQ(Journal(), "a.disable b.disable");

    a->FindChild("b")->SetActive(true);
    Destroy(a);
    Destroy(a);
    Step();
    EXPECT_EQ(Journal(), "b.enable b.update b.late b.disable a.destroy b.destroy");
    EXPECT_FALSE(a);
}

TEST_F(SceneTest, AnErrorEndsOnlyItsStep) {
    Make("a")->hooks["update"] = [] { throw base::IoError("broken"); };
    Make("b");
    Step();
    EXPECT_EQ(Journal(), "a.start b.start a.update b.update a.late b.late");
    EXPECT_EQ(TakeExceptions().size(), 1u);
}

TEST_F(SceneTest, AStepMayDestroyAndAddComponents) {
    const auto a = Make("a"), b = Make("b"), c = Make("c");
    Step();
    Journal();
    a->hooks["update"] = [&] {
        SceneObject& owner = a->Owner();
        DestroyImmediate(&owner);
        DestroyImmediate(b);
        EXPECT_EQ(owner.Name(), "a") << "its memory lasts for the frame";
        SceneObject::Create("d")->AddComponent<StepProbe>();
    };
    Step();
    EXPECT_EQ(Journal(), "a.update a.disable a.destroy b.disable b.destroy d.create d.enable c.update c.late");
    EXPECT_EQ(a.Peek(), nullptr);
    EXPECT_FALSE(Scenes::FindObject("b")->FindComponent<StepProbe>());
    Step();
    EXPECT_EQ(Journal(), "d.start c.update d.update c.late d.late");
}

TEST_F(SceneTest, DestroyStepsMayRearrangeTheTree) {
    const auto root = Make("root"), doomed = Make("doomed", root), saved = Make("saved", doomed);
    doomed->hooks["destroy"] = [&] {
        saved->GetTransform().SetParent({});
        DestroyImmediate(&root->Owner());
    };
    DestroyImmediate(&doomed->Owner());
    EXPECT_EQ(Journal(),
              "doomed.disable saved.disable doomed.destroy saved.enable saved.parent root.disable root.destroy");
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(saved->IsActiveAndEnabled());
}

TEST_F(SceneTest, RoutinesOutlastDisablingButNotDeactivationOrDestruction) {
    const auto a = Make("a");
    const Routine first = a->StartRoutine(a->Tick());
    a->SetEnabled(false);
    Step();
    EXPECT_EQ(Journal(), "a.tick a.disable a.tick");

    a->Owner().SetActive(false);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(a->StartRoutine(a->Tick()).IsRunning());

    a->Owner().SetActive(true);
    const Routine second = a->StartRoutine(a->Tick());
    const CancelToken token = a->DestroyToken();
    a->hooks["tick"] = [&] { DestroyImmediate(&a->Owner()); };
    Step(2);
    EXPECT_EQ(Journal(), "a.tick a.tick a.destroy");
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(token.IsCancelled());
}

TEST_F(SceneTest, DelayedCallsFollowTheStartAndOutlastDeactivation) {
    const auto a = Make("a");
    a->CallLater("Ping", 0);
    Step();
    EXPECT_EQ(Journal(), "a.start a.ping a.update a.late");

    a->CallLater("Ping", 1, 0.5f);
    a->CallLater("Missing", 1);
    a->Owner().SetActive(false);
    Advance(1.6);
    EXPECT_EQ(Journal(), "a.disable a.ping a.ping");
    EXPECT_TRUE(ConsoleHas("no method 'Missing'"));

    a->CancelDelayedCalls("Ping");
    Destroy(a, 1);
    Advance(0.9);
    EXPECT_EQ(Journal(), "");
    Advance(0.2);
    EXPECT_EQ(Journal(), "a.destroy");
}

TEST_F(SceneTest, PhysicsStepsFollowGameTime) {
    const auto a = Make("a");
    Advance(1.01);
    EXPECT_EQ(a->fixedSteps, 50);
}

TEST_F(SceneTest, MessagesReachRegisteredMethods) {
    SceneObject& a = Make("a")->Owner();
    EXPECT_TRUE(a.Send("Note", "hello"));
    EXPECT_TRUE(a.Send("Ping", 1));
    EXPECT_FALSE(a.Send("Missing"));
    Application::OnPause().Raise(true);
    ShutDown();
    EXPECT_EQ(Journal(), "a.hello a.ping a.pause a.quit a.disable a.destroy");
}

TEST_F(SceneTest, SearchesGoParentsFirstAndSkipWhatIsInactive) {
    const auto model = Template(R"(
name: a
children:
  - {name: b, active: false, StepProbe: {}}
  - {name: b, tag: T, children: [{name: c, StepProbe: {}}]}
  - {name: d, StepProbe: {}})");
    EXPECT_FALSE(Scenes::FindComponent<StepProbe>(Inactive::Include)) << "templates are in no scene";
    const auto a = Instantiate(model);

    EXPECT_EQ(a->FindComponentBelow<StepProbe>()->Name(), "c");
    EXPECT_EQ(a->FindComponentBelow<StepProbe>(Inactive::Include)->Name(), "b");
    EXPECT_EQ(Scenes::FindComponents<StepProbe>().size(), 2u);
    EXPECT_EQ(LoadedObjects<StepProbe>().size(), 6u);
    EXPECT_EQ(a->FindChild("b/c"), Scenes::FindObject("/a/b/c"));
    EXPECT_EQ(Scenes::FindObject("b"), Scenes::FindObjectWithTag("T"));
    EXPECT_FALSE(Scenes::FindObject("/b"));
}

TEST_F(SceneTest, ACopyRefersToItsOwnParts) {
    const auto model = Template(
        "{name: a, Transform: {localPosition: [1, 0, 0]}, StepProbe: {peer: b}, children: [{name: b, StepProbe: {}}]}");
    Transform& parent = Make("parent")->GetTransform();
    parent.SetPosition({5, 0, 0});

    const auto copy = Instantiate(model->FindComponent<StepProbe>(), &parent);
    EXPECT_EQ(copy->peer, copy->Owner().FindChild("b")->FindComponent<StepProbe>());
    EXPECT_TRUE(Near(copy->GetTransform().Position(), {6, 0, 0}));
    EXPECT_TRUE(Near(Instantiate(copy, {}, Keep::World)->GetTransform().Position(), {6, 0, 0}));
    EXPECT_FALSE(Instantiate(Handle<SceneObject>()));
    EXPECT_THROW(model->GetTransform().SetParent(&parent), base::InvalidOperationError);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldOrTheLocalPlace) {
    Transform& parent = Make("parent")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 0, 90});
    parent.SetLocalScale({-2, 2, 2});
    Transform& child = Make("child")->GetTransform();
    child.SetPosition({10, 4, 0});

    child.SetParent(&parent);
    EXPECT_TRUE(Near(child.LocalPosition(), {-2, 0, 0}));
    EXPECT_TRUE(Near(child.LocalToWorld().MapPoint({1, 1, 1}), {11, 5, 1}));
    EXPECT_TRUE(Near(child.LocalEulerAngles(), {0, 0, 270}));
    EXPECT_THROW(parent.SetParent(&child), base::InvalidOperationError);

    child.SetHasChanged(false);
    parent.SetLocalScale({});
    EXPECT_TRUE(child.HasChanged());
    child.SetPosition({1, 1, 1});
    EXPECT_EQ(child.LocalPosition(), Vector3{}) << "below a parent without a size";

    child.SetParent({}, Keep::Local);
    EXPECT_EQ(child.Position(), Vector3{});
    child.SetSiblingIndex(-3);
    EXPECT_EQ(Scenes::Roots().front()->Name(), "child");
}

TEST_F(SceneTest, ADerivedTransformTakesThePlaceOfThePlainOne) {
    const auto parent = Make("parent"), a = Make("a", parent), child = Make("child", a);
    a->GetTransform().SetLocalPosition({1, 2, 3});
    a->Owner().AddComponent<WideUser>();
    Step(2);

    const auto wide = a->FindComponent<WideTransform>();
    EXPECT_EQ(wide, child->GetTransform().Parent());
    EXPECT_EQ(wide.Get(), &parent->GetTransform().Child(0));
    EXPECT_EQ(wide->Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(a->Owner().AddComponent<Transform>(), wide);
    DestroyImmediate(wide);
    EXPECT_TRUE(wide) << "a transform goes only with its object";
}

TEST_F(SceneTest, ASingleLoadReplacesAllButThePersistentObjects) {
    builtin.Write("scenes/First.yaml",
                  "- {name: a, StepProbe: {enabled: false}}\n- {name: kept, children: [{name: below, active: false}]}");
    builtin.Write("scenes/Second.yaml", "- {name: b, StepProbe: {}}");
    Scenes::Loaded() += [](const Scene& scene, LoadMode) { journal += " +" + scene.Name(); };
    Scenes::Unloaded() += [](const Scene& scene) { journal += " -" + scene.Name(); };

    Scenes::Load("First");
    EXPECT_EQ(Journal(), "");
    Step();
    EXPECT_EQ(Journal(), "a.create +First");
    Scenes::KeepAcrossLoads(*Scenes::FindObject("kept"));

    Scenes::Load("Second");
    Step();
    EXPECT_EQ(Journal(), "a.destroy -First b.create b.enable +Second b.start b.update b.late");
    EXPECT_EQ(Scenes::Active()->Name(), "Second");
    EXPECT_FALSE(Scenes::Find("First"));
    EXPECT_EQ(Scenes::PersistentObjects().size(), 2u);
}

TEST_F(SceneTest, AnAdditiveOrFailedLoadLeavesTheOthers) {
    builtin.Write("scenes/Broken.yaml", "- {name: a, StepProbe: {nonsense: 1}}");
    builtin.Write("Outside.yaml", "[]");
    Scenes::AddProvider([](const std::string& name) -> std::optional<SceneSource> {
        if (name != "levels/Extra.scene") return std::nullopt;
        return SceneSource{"Extra", [] { return std::vector{SceneObject::CreateDormant("extra")}; }};
    });
    const auto old = SceneObject::Create();

    EXPECT_THROW(Scenes::Load("../Outside"), base::ArgumentError);
    EXPECT_THROW(Await(Scenes::LoadAsync("Unknown")), base::ArgumentError);
    EXPECT_THROW(Await(Scenes::LoadAsync("Broken")), DataError);
    const auto extra = Await(Scenes::LoadAsync("levels/Extra.scene", LoadMode::Additive));
    EXPECT_EQ(Scenes::Active(), old->GetScene());

    EXPECT_TRUE(Scenes::SetActive(Scenes::Find("Extra")));
    SceneObject::Create();
    EXPECT_EQ(extra->Roots().size(), 2u);
}

}  // namespace
}  // namespace engine
