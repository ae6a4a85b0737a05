#include "app/SceneBuilder.h"

#include <GLES3/gl3.h>

#include "platform/engine/Host.h"
#include "settings/NavierStokesSettings.h"

namespace {
constexpr const char* mainSceneName = "Main";
}

void SceneBuilder::buildLoadingScene(Host& host) {
    Scene& loading = host.addScene("Loading");
    loading.createObject("Cam");
    loading.createObject("BlackBackground");
    loading.activate();
    buildMainScene(host);
}

void SceneBuilder::buildMainScene(Host& host) {
    Scene& scene = host.addScene(mainSceneName);
    GameObject& camera = scene.createObject("Main Camera");
    camera.addComponent<NavierStokesSettings>();
    scene.activate();
}

bool SceneBuilder::mainSceneStarted(const Host& host) {
    const Scene* scene = host.findScene(mainSceneName);
    return scene && scene->activated();
}

void SceneBuilder::render(Host& host, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}
