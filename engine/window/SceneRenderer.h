#pragma once
// Draws a DrawList with OpenGL: the sky (a colour or a two-colour blend), a shadow map from
// the sun, then the primitives as instanced draws lit by the sun and the ambient colour with
// linear fog. With a render scale below 1 the scene is drawn into a smaller offscreen
// buffer and stretched to the window; with multisampling on it is drawn into a multisampled
// buffer and resolved (so the choice applies at once, without a new window). The UI is
// drawn afterwards at full resolution.
#include <array>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/window/GlApi.h"

namespace engine {

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context; false with the reason on failure.
    bool Init(std::string* error);
    // Draws into a framebuffer (the default one unless given) of the given size (pixels).
    void Render(const DrawList& list, int width, int height, GLuint target = 0);

    int shadowMapSize = 1024;
    int lastDrawCalls = 0;
    int lastSamples = 1;  // samples per pixel of the last frame (after the driver's cap)

private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
        GLsizei indexCount = 0;
    };
    void DrawGroups(const DrawList& list, bool transparent);
    void DrawInstances(MeshBuffers& m, const std::vector<DrawInstance>& inst);
    static void MakeInstanceAttributes();
    void RenderShadowMap(const DrawList& list, Mat4& lightViewProj);
    void EnsureOffscreen(int width, int height);
    void EnsureMultisample(int width, int height, int samples);
    void UploadPictures();

    std::array<MeshBuffers, DrawList::kGroups> meshes_{};
    std::array<MeshBuffers, kPrimitiveTypeCount> shadowMeshes_{};  // coarse meshes, own instance buffers
    GLuint litProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0, emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0, pictures_ = 0;
    GLuint offFbo_ = 0, offColor_ = 0, offDepth_ = 0;
    int offWidth_ = 0, offHeight_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    int msWidth_ = 0, msHeight_ = 0, msSamples_ = 0, maxSamples_ = 1;
    bool ready_ = false;
};

}  // namespace engine
