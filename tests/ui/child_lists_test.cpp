/*
 * Checks a pool that hands out children made from a template and takes them back, and lists that
 * hold one component for each direct child. The pool's tests read its lists of all and of free
 * children directly, so they pin the order of the entries too. Step lets the widgets start, which
 * is when a pool fills itself and an automatic list is gathered.
 */
#include <gmock/gmock.h>

#include "support/ui/widget_test.h"
#include "ui/children/auto_child_list.h"
#include "ui/children/child_manager.h"

namespace lumbra::UtilityLibs {
namespace {

using Child = ChildManager::Child;
using testing::ElementsAre;
using testing::IsEmpty;

class ChildLists : public support::WidgetTest {
protected:
    ChildManager& AddPool(const std::string& fields) {
        auto& pool = Add<ChildManager>("{ChildManager: {childrenRoot: Rows, " + fields +
                                       "}, children: [{name: Rows, children: [{name: Authored}]}]}");
        pool.template_ = Template("{name: Row, active: false}");
        return pool;
    }
};

TEST_F(ChildLists, APoolReusesItsLivingChildrenOldestFirst) {
    auto& pool = AddPool("");
    const Child a = pool.New(), b = pool.New(), c = pool.New();
    EXPECT_EQ(a->GetTransform().Parent()->Name(), "Rows");
    // The second c and an object that is not from the pool must both be ignored.
    for (const Child& child : {c, a, c, Child(&canvas.Owner()), b}) pool.Free(child);
    EXPECT_THAT(pool.frees, ElementsAre(c, a, b));
    EXPECT_FALSE(a->IsActive());

    engine::DestroyImmediate(c);
    EXPECT_EQ(pool.New(nullptr), nullptr);
    // The destroyed c was first in line and is passed over. The living a is reused even for
    // another template.
    EXPECT_EQ(pool.New(Template("{name: Other}")), a);
    EXPECT_TRUE(a->IsActive());

    pool.DestroyAll();
    Step();
    EXPECT_FALSE(a || b);
    EXPECT_THAT(pool.children, IsEmpty());
    EXPECT_THAT(pool.frees, IsEmpty());
}

TEST_F(ChildLists, FreeAllReportsThoseInUseWhateverTheCallbackDoes) {
    auto& pool = AddPool("");
    const Child a = pool.New(), b = pool.New(), c = pool.New(), d = pool.New();
    pool.Free(b);
    std::vector<Child> reported;
    pool.FreeAll([&](Child child) {
        reported.push_back(child);
        pool.Free(child);
        // Destroys a child that is in use while the pool is still going through them, so c must
        // not be reported.
        engine::DestroyImmediate(c);
    });
    EXPECT_THAT(reported, ElementsAre(a, d));
    EXPECT_THAT(pool.frees, ElementsAre(b, a, d));
}

TEST_F(ChildLists, TheStartFillsThePoolWithoutDoublesOrTakingBack) {
    auto& authored = AddPool("initPoolWhenStart: true, poolSize: 3, children: [Authored], frees: [Authored]");
    auto& early = AddPool("initPoolWhenStart: true, poolSize: 2");
    const Child inUse = early.New();
    Step();

    EXPECT_EQ(authored.children.size(), 3u);
    EXPECT_EQ(authored.frees, authored.children);
    EXPECT_FALSE(authored.children[0]->IsActive());
    EXPECT_TRUE(inUse->IsActive());
    // The child taken before the start counts towards the size of two, so only one is added, and
    // the one in use stays out.
    EXPECT_THAT(early.frees, ElementsAre(early.children.at(1)));
}

TEST_F(ChildLists, AnAutoListHasAnEntryForEachDirectChild) {
    auto& list = Add<AutoTextChildList>(R"({AutoTextChildList: {}, AutoImageChildList: {Auto: false}, children: [
        {Text: {text: a}}, {Image: {}, children: [{Text: {}}]}, {active: false, Text: {text: c}}]})");
    Step();
    ASSERT_EQ(list.Childs.size(), 3u);
    // This child's only text is one level deeper, so its entry is empty, but it keeps its place.
    EXPECT_FALSE(list.Childs[1]);
    EXPECT_EQ(list.Childs[2]->GetText(), "c");
    EXPECT_THAT(list.FindComponent<AutoImageChildList>()->Childs, IsEmpty());
}

}  // namespace
}  // namespace lumbra::UtilityLibs
