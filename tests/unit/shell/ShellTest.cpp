/*
 * Steps small screen components frame by frame on a manual host and checks what they show and
 * when. The tests build the objects and set the components' pointers first, activate the scene
 * after that, and then run frames, so delays and animations advance only as far as a test asks.
 * Panels are judged by their PanelAnimator's isShown, plain objects by activeSelf. The random
 * message test makes its own scene for each seed; the others use the fixture's.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/sys/Random.h"
#include "platform/ui/PanelAnimator.h"
#include "shell/LoadScene.h"
#include "shell/RandomMessage.h"
#include "shell/ScreenLayout.h"
#include "shell/Tutorial.h"
#include "support/ManualHost.h"

namespace {
struct ShellFixture : ::testing::Test, ManualHost {
    ShellFixture() : ManualHost("Loading") {}
};
}  // namespace

TEST_F(ShellFixture, RandomMessageNeverChoosesTheLastChild) {
    std::set<int> seen;
    for (int run = 0; run < 60; ++run) {
        Random::seed(run);
        Scene& s = host.addScene("Messages" + std::to_string(run));
        GameObject& messages = s.createObject("messages");
        for (int i = 0; i < 3; ++i) s.createObject("m" + std::to_string(i), &messages).setActive(false);
        s.createObject("picker").addComponent<RandomMessage>().messages = &messages;
        s.activate();
        host.runFrame();
        int active = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (messages.children()[i]->activeSelf()) active = i, ++count;
        EXPECT_EQ(count, 1);
        seen.insert(active);
    }
    // Both allowed children must turn up over the 60 fixed seeds and index 2, the last, must not.
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(ShellFixture, TutorialShowsOnlyPagesTwoToFiveAfterAShortDelay) {
    auto& tutorial = scene.createObject("Tutorial").addComponent<Tutorial>();
    GameObject* pages[5];
    for (int i = 0; i < 5; ++i) {
        pages[i] = &scene.createObject("tut" + std::to_string(i + 1));
        pages[i]->addComponent<PanelAnimator>();
    }
    tutorial.tut1 = pages[0], tutorial.tut2 = pages[1], tutorial.tut3 = pages[2], tutorial.tut4 = pages[3], tutorial.tut5 = pages[4];
    scene.activate();
    frames(1);
    // Hidden first, with ten frames to settle, so that a page shown later owes it to the tutorial.
    for (auto* page : pages) page->getComponent<PanelAnimator>()->hide();
    frames(10);
    tutorial.StartTut();
    EXPECT_TRUE(pages[0]->getComponent<PanelAnimator>()->isShown());
    // 1 and 6 lie outside the pages two to five and are ignored; 3 shows pages[2].
    tutorial.showNextTut(1);
    tutorial.showNextTut(6);
    tutorial.showNextTut(3);
    frames(2);
    EXPECT_FALSE(pages[2]->getComponent<PanelAnimator>()->isShown()) << "0.15 s have not passed";
    frames(2);
    EXPECT_TRUE(pages[2]->getComponent<PanelAnimator>()->isShown());
    // pages[0] is left out, as StartTut has shown it.
    for (int i : {1, 3, 4}) EXPECT_FALSE(pages[i]->getComponent<PanelAnimator>()->isShown()) << i;
}

TEST_F(ShellFixture, LoadSceneStartsTheLoadAfterAFifthOfASecondAndHidesThePanelOnce) {
    auto& loader = scene.createObject("Loader").addComponent<LoadScene>();
    GameObject& panel = scene.createObject("LoadingInfo");
    panel.addComponent<PanelAnimator>();
    loader.loadingInfo = &panel;
    auto load = std::make_shared<SceneLoad>();
    int loads = 0;
    // Hands out the shared load, so the test decides through isDone when it ends, while loads
    // counts the calls.
    loader.loadNextScene = [&] {
        ++loads;
        return load;
    };
    scene.activate();
    frames(4);
    EXPECT_EQ(loads, 0);
    frames(2);
    EXPECT_EQ(loads, 1);
    frames(3);
    EXPECT_FALSE(loader.finishedLoading);
    load->isDone = true;
    frames(1);
    EXPECT_TRUE(loader.finishedLoading);
    EXPECT_FALSE(panel.getComponent<PanelAnimator>()->isShown());
    EXPECT_TRUE(loader.isInvoking("startSplash"));
    frames(10);
    EXPECT_EQ(loads, 1);
}

TEST_F(ShellFixture, ScreenLayoutHidesTheNotchedLayout) {
    GameObject& selector = scene.createObject("ParamSelectorIphoneX");
    scene.createObject("Layout").addComponent<ScreenLayout>();
    scene.activate();
    frames(1);
    EXPECT_FALSE(selector.activeSelf());
}
