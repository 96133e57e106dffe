/*
 * Draws a DrawList with OpenGL in a fixed order: shadow depth from the sun, background, opaque
 * shapes, then transparent shapes blended on top. Init builds the programs, one vertex array per
 * shape and level, the picture array and the shadow map, and must succeed before Render does
 * anything. Render draws straight to the target when it can; otherwise it goes through a
 * multisampled buffer, a scaled off-screen buffer or both, and copies the colour across at the
 * end. Instances are uploaded anew for each group, so a group costs one draw call however many
 * objects it holds.
 */
#include "engine/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/TextureLibrary.h"

namespace engine {

namespace {

// Per-vertex position and normal, then the instance's model matrix, normal matrix, colour and
// texture. Texture coordinates come from the shape's own surface in metres (its local
// position times its scale, projected along the face's main axis), so a picture keeps its
// size on a long wall and follows the object when it moves; primitives carry no UVs.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iTexture;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightSpace;
out vec3 vSurface;
out vec3 vLocalNormal;
flat out vec3 vTexture;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vec3 scale = vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
    vSurface = (aPosition + 0.5) * scale;
    vLocalNormal = aNormal;
    vTexture = iTexture.xyz;
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vLightSpace = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// uSunDirection is the way the light travels, hence the minus sign in the dot product. Shadows dim
// the sun's share alone; ambient light stays. Back faces get their normal turned round so both
// sides of a thin shape are lit properly. Layer 0 skips the texture lookup and counts as white.
// Fog keeps the full colour up to its start and none from its end: with start 10 and end 50, a
// distance of 20 gives 30 / 40 = 0.75 of the surface colour. When end is not beyond start, fog
// becomes a hard cut at end, which also avoids dividing by zero.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightSpace;
in vec3 vSurface;
in vec3 vLocalNormal;
flat in vec3 vTexture;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform float uShadowsOn;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;  // on, start, end
uniform highp sampler2DShadow uShadowMap;
uniform highp sampler2DArray uTextures;
out vec4 fragColor;
vec3 Albedo() {
    if (vTexture.x < 0.5) return vec3(1.0);
    vec3 a = abs(vLocalNormal);
    vec2 uv = a.x > a.y && a.x > a.z ? vSurface.zy : (a.y > a.z ? vSurface.xz : vSurface.xy);
    return texture(uTextures, vec3(vec2(uv.x, 1.0 - uv.y) * vTexture.yz, vTexture.x)).rgb;
}
// One filtered depth comparison (the sampler blends the four nearest texels), which keeps
// software rasterisers fast while softening the shadow edge.
float Visibility(float ndl) {
    if (uShadowsOn < 0.5) return 1.0;
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - ndl), 0.0015);
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -uSunDirection), 0.0);
    float light = ndl * mix(1.0, Visibility(ndl), uShadowStrength);
    vec3 color = vColor.rgb * Albedo() * (uAmbient + uSunColor * light);
    if (uFog.x > 0.5) {
        float d = length(vWorld - uCameraPosition);
        float f = uFog.z > uFog.y ? clamp((uFog.z - d) / (uFog.z - uFog.y), 0.0, 1.0) : (d < uFog.z ? 1.0 : 0.0);
        color = mix(uFogColor, color, f);
    }
    fragColor = vec4(color, vColor.a);
}
)";

// Uses the same attribute locations as the lit shader, so MakeInstanceAttributes can set up both
// kinds of vertex array. Location 1 is left out because depth needs no normals.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0); }
)";

// The colour written here goes nowhere, since the shadow framebuffer has no colour buffer; the
// depth written by the fixed pipeline is what counts.
const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle covering the screen; the colour follows the view ray's height above the horizon.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is carried back to the near and far planes, and the line between the two points is
// the view ray. The gradient runs from the horizon to dir.y = 0.5, which is 30 degrees up, and
// stays at the top colour above that. The square root makes it change fastest near the horizon:
// dir.y = 0.125 gives t = 0.25 and so an even mix. Rays below the horizon get the horizon colour.
// Without a gradient t is 1 and uSkyTop fills the screen.
const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uGradient;
out vec4 fragColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = uGradient > 0.5 ? clamp(dir.y / 0.5, 0.0, 1.0) : 1.0;
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, sqrt(t)), 1.0);
}
)";

// These helpers write to the program in use, while p just serves to find the location, so
// glUseProgram(p) must come first. A name the program does not have gives location -1, which GL
// ignores.
void SetVec3(GLuint p, const char* name, Vec3 v) { glUniform3f(glGetUniformLocation(p, name), v.x, v.y, v.z); }
// Alpha is dropped, and k scales the colour; Render uses it to fold the sun's intensity into its
// colour.
void SetColor(GLuint p, const char* name, const Color& c, float k = 1.0f) {
    glUniform3f(glGetUniformLocation(p, name), c.r * k, c.g * k, c.b * k);
}
// GLM stores matrices by column as GL expects, so no transpose is asked for.
void SetMat4(GLuint p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(p, name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace

// Needs the GL context that Init used to be current. A renderer whose Init never finished makes no
// GL calls here, so it can be destroyed without a context.
SceneRenderer::~SceneRenderer() {
    if (!ready_) return;
    for (MeshBuffers& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(1, &m.instances);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (MeshBuffers& m : shadowMeshes_) {  // the mesh buffers belong to meshes_
        glDeleteBuffers(1, &m.instances);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteProgram(litProgram_);
    glDeleteProgram(depthProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteTextures(1, &pictures_);
    // The multisample and off-screen buffers are made on first use, so their handles may still be
    // zero.
    if (msFbo_) {
        glDeleteFramebuffers(1, &msFbo_);
        glDeleteRenderbuffers(1, &msColor_);
        glDeleteRenderbuffers(1, &msDepth_);
    }
    if (offFbo_) {
        glDeleteFramebuffers(1, &offFbo_);
        glDeleteRenderbuffers(1, &offColor_);
        glDeleteRenderbuffers(1, &offDepth_);
    }
}

// Needs a current GL context. On failure it returns false and leaves ready_ unset, so Render does
// nothing.
bool SceneRenderer::Init(std::string* error) {
    litProgram_ = gl::BuildProgram(kLitVertex, kLitFragment, error);
    // Each program is built only if the one before it succeeded, so the error text belongs to the
    // first failure and a nonzero skyProgram_ means that all three exist.
    depthProgram_ = litProgram_ ? gl::BuildProgram(kDepthVertex, kDepthFragment, error) : 0;
    skyProgram_ = depthProgram_ ? gl::BuildProgram(kSkyVertex, kSkyFragment, error) : 0;
    if (!skyProgram_) return false;
    // A core profile refuses to draw without a vertex array bound, even though the sky triangle
    // takes no attributes.
    glGenVertexArrays(1, &emptyVao_);

    for (int t = 0; t < kPrimitiveTypeCount; ++t) {
        for (int level = 0; level < PrimitiveMesh::kLevels; ++level) {
            const MeshData& mesh = PrimitiveMesh::Get(static_cast<PrimitiveType>(t), level);
            // The slot comes from DrawList::GroupOf, the same numbering the draw list uses, so
            // DrawGroups can pair meshes and instances by plain index.
            MeshBuffers& m = meshes_[DrawList::GroupOf(static_cast<PrimitiveType>(t), level)];
            glGenVertexArrays(1, &m.vao);
            glBindVertexArray(m.vao);
            glGenBuffers(1, &m.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                         mesh.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glGenBuffers(1, &m.ibo);
            // The index buffer binding is stored in the bound vertex array, so this must happen
            // while m.vao is bound. Array buffers differ: each glVertexAttribPointer call records
            // the one bound at that moment, which is why vertices and instances can come from
            // separate buffers.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                         mesh.indices.data(), GL_STATIC_DRAW);
            m.indexCount = static_cast<GLsizei>(mesh.indices.size());

            glGenBuffers(1, &m.instances);
            // The instance buffer has no storage yet. The attributes remember its name, and
            // DrawInstances supplies the data later.
            glBindBuffer(GL_ARRAY_BUFFER, m.instances);
            MakeInstanceAttributes();
        }
    }
    // The shadow pass uses one mesh per primitive type, taken from the last detail level. It
    // borrows that level's vertex and index buffers but has its own vertex array and instance
    // buffer, because the casters are a different set from the visible instances.
    for (int t = 0; t < kPrimitiveTypeCount; ++t) {
        const MeshBuffers& coarse = meshes_[DrawList::GroupOf(static_cast<PrimitiveType>(t), PrimitiveMesh::kLevels - 1)];
        MeshBuffers& m = shadowMeshes_[t];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, coarse.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, coarse.ibo);
        m.indexCount = coarse.indexCount;
        glGenBuffers(1, &m.instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        MakeInstanceAttributes();
    }
    // Unbinding keeps later index buffer bindings from changing the last vertex array.
    glBindVertexArray(0);

    UploadPictures();
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Comparison mode is what a sampler2DShadow needs: a lookup returns how much of the spot is
    // lit, not a depth. With GL_LEQUAL a texel counts as lit when the surface is no farther from
    // the sun than the stored depth, and linear filtering blends four such answers.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer holds depth alone, so colour drawing and reading are turned off; some
    // drivers would otherwise call it incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        if (error) *error = "shadow framebuffer incomplete";
        return false;
    }
    ready_ = true;
    return true;
}

void SceneRenderer::UploadPictures() {
    // Every picture of the content, decoded once into one array (layer 0 plain white), so a
    // frame binds one texture whatever it draws and instances stay grouped by shape alone.
    TextureLibrary& library = TextureLibrary::Shared();
    const int n = library.LayerCount(), size = TextureLibrary::kSize;
    glGenTextures(1, &pictures_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, pictures_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int layer = 0; layer < n; ++layer) {
        std::vector<uint8_t> px = library.Pixels(layer);
        if (px.empty()) px.assign(static_cast<size_t>(size) * size * 4, 255);  // unreadable: untextured
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    // Mipmaps are computed from the top level, so every layer must be uploaded before this.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Surface coordinates are in metres and run past 1 on large shapes, so pictures have to
    // repeat.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

// Handles are created once, and storage is allocated again when the size changes. The framebuffer
// is left bound after a change but not after an early return, so the caller must bind the one it
// wants.
void SceneRenderer::EnsureOffscreen(int width, int height) {
    if (offFbo_ && width == offWidth_ && height == offHeight_) return;
    if (!offFbo_) {
        glGenFramebuffers(1, &offFbo_);
        glGenRenderbuffers(1, &offColor_);
        glGenRenderbuffers(1, &offDepth_);
    }
    offWidth_ = width;
    offHeight_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, offColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, offDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, offFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, offColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, offDepth_);
}

// Works like EnsureOffscreen, with the sample count as a further reason to allocate again. Both
// attachments get the same count, as a complete framebuffer requires.
void SceneRenderer::EnsureMultisample(int width, int height, int samples) {
    if (msFbo_ && width == msWidth_ && height == msHeight_ && samples == msSamples_) return;
    if (!msFbo_) {
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glGenRenderbuffers(1, &msDepth_);
    }
    msWidth_ = width;
    msHeight_ = height;
    msSamples_ = samples;
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
}

// The vertex array and its instance buffer must both be bound by the caller. Attributes hold at
// most four floats, so each matrix is passed as columns in consecutive locations: model column 2
// goes to location 4, 32 bytes into the matrix. The offsets rely on DrawInstance storing its
// matrices as tightly packed floats.
void SceneRenderer::MakeInstanceAttributes() {
    // Model matrix in 2..5, normal matrix in 6..8, colour in 9; one step per instance.
    const auto stride = static_cast<GLsizei>(sizeof(DrawInstance));
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(static_cast<GLuint>(2 + c));
        glVertexAttribPointer(static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DrawInstance, model) + sizeof(float) * 4 * c));
        glVertexAttribDivisor(static_cast<GLuint>(2 + c), 1);
    }
    for (int c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(static_cast<GLuint>(6 + c));
        glVertexAttribPointer(static_cast<GLuint>(6 + c), 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DrawInstance, normal) + sizeof(float) * 3 * c));
        glVertexAttribDivisor(static_cast<GLuint>(6 + c), 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawInstance, color)));
    glVertexAttribDivisor(9, 1);
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawInstance, texture)));
    glVertexAttribDivisor(10, 1);
}

// The caller chooses the program and the render state. An empty group returns early, so it costs
// no upload and is not counted.
void SceneRenderer::DrawInstances(MeshBuffers& m, const std::vector<DrawInstance>& inst) {
    if (inst.empty()) return;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // Fresh storage each frame: the driver need not wait for last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(DrawInstance)), inst.data(),
                 GL_STREAM_DRAW);
    // The null pointer means offset 0 in the index buffer stored in the vertex array.
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(inst.size()));
    ++lastDrawCalls;
}

// Groups are drawn in index order and instances in list order; nothing is sorted by distance here.
void SceneRenderer::DrawGroups(const DrawList& list, bool transparent) {
    const auto& groups = transparent ? list.transparent : list.opaque;
    for (int g = 0; g < DrawList::kGroups; ++g) DrawInstances(meshes_[g], groups[g]);
}

// Hands back the light matrix for the lit pass, which must use the same one to find its place in
// the map. It leaves the shadow framebuffer, its viewport and disabled culling in force, and
// Render sets all three again.
void SceneRenderer::RenderShadowMap(const DrawList& list, Mat4& lightViewProj) {
    // An orthographic box around the part of the view nearest the camera, aimed along the sun.
    const float radius = 40.0f;
    Vec3 forward = list.view.rotation * math::Forward();
    // The box reaches 40 units to each side of a point 20 units ahead of the camera, so it favours
    // what is in view while still covering some ground behind.
    Vec3 centre = list.view.position + forward * (radius * 0.5f);
    Vec3 dir = list.sunDirection;
    // Snap the centre to shadow texels so the shadows do not shimmer as the camera moves.
    Vec3 up = std::abs(dir.y) > 0.99f ? math::Forward() : math::Up();
    // The light's eye stands 80 units back from the centre, about halfway through the depth range
    // of 0.1 to 160, so casters well outside the view on the sunward side are still caught. The up
    // vector must not be parallel to the light, hence the other axis when the sun is nearly
    // vertical.
    Mat4 lightView = glm::lookAtLH(centre - dir * radius * 2.0f, centre, up);
    float texel = 2.0f * radius / static_cast<float>(shadowMapSize);
    Vec4 c = lightView * Vec4(centre, 1.0f);
    Vec3 snapped(std::floor(c.x / texel) * texel, std::floor(c.y / texel) * texel, c.z);
    Mat4 proj = glm::orthoLH_NO(snapped.x - radius, snapped.x + radius, snapped.y - radius, snapped.y + radius,
                                0.1f, radius * 4.0f);
    lightViewProj = proj * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    // This clear obeys the depth mask and scissor, which Render has set before calling.
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram_);
    SetMat4(depthProgram_, "uViewProjection", lightViewProj);
    glDisable(GL_CULL_FACE);  // thin quads and planes must cast from both sides
    for (int t = 0; t < kPrimitiveTypeCount; ++t) DrawInstances(shadowMeshes_[t], list.casters[t]);
}

// Draws the list to fill width by height pixels of target, or returns without touching GL state if
// the renderer is not ready or the size is empty.
void SceneRenderer::Render(const DrawList& list, int width, int height, GLuint target) {
    if (!ready_ || width <= 0 || height <= 0) return;
    lastDrawCalls = 0;
    const RenderSettings& rs = list.settings;
    float scale = rs.EffectiveRenderScale();
    // Rounded to whole pixels and kept at 1 or more: 1280 at scale 0.75 gives 960, while 1 at
    // scale 0.25 would round to 0, an unusable buffer size.
    int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    bool offscreen = w != width || h != height;

    // Other drawing may have changed this state, and depth writes and scissoring also affect
    // glClear, so it is set before any pass.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    // The identity matrix is just a filler when there are no shadows; uShadowsOn then stops the
    // shader from using the result.
    Mat4 lightViewProj(1.0f);
    bool shadows = list.hasSun && list.shadowStrength > 0.0f && list.sunIntensity > 0.0f;
    if (shadows) RenderShadowMap(list, lightViewProj);

    // The inner max keeps the upper limit from falling below the lower, which std::clamp requires.
    // Asking for 8 samples where the driver allows 4 gives 4, and asking for 0 gives 1.
    const int samples = std::clamp(rs.msaaSamples, 1, std::max(maxSamples_, 1));
    lastSamples = samples;
    if (offscreen) EnsureOffscreen(w, h);
    if (samples > 1) EnsureMultisample(w, h, samples);
    // Multisampling comes first in the choice, since the resolve below then passes the picture on
    // to offFbo_ or target.
    glBindFramebuffer(GL_FRAMEBUFFER, samples > 1 ? msFbo_ : offscreen ? offFbo_ : target);
    glViewport(0, 0, w, h);

    // Background
    if (list.view.clearToSolid) {
        const Color& b = list.view.background;
        glClearColor(b.r, b.g, b.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Colour needs no clearing because the sky covers the whole screen. Depth must be cleared
        // before its writes are turned off on the next line, or the clear would have no effect.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        // The sky lies exactly at the far plane, where the default depth comparison would reject
        // it against the cleared depth.
        glDisable(GL_DEPTH_TEST);
        glUseProgram(skyProgram_);
        SetMat4(skyProgram_, "uInverseViewProjection", glm::inverse(list.view.viewProjection));
        SetColor(skyProgram_, "uSkyTop", rs.skyColor);
        SetColor(skyProgram_, "uSkyHorizon", rs.skyMode == SkyMode::Gradient ? rs.skyHorizonColor : rs.skyColor);
        glUniform1f(glGetUniformLocation(skyProgram_, "uGradient"), rs.skyMode == SkyMode::Gradient ? 1.0f : 0.0f);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++lastDrawCalls;
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }

    glUseProgram(litProgram_);
    SetMat4(litProgram_, "uViewProjection", list.view.viewProjection);
    SetMat4(litProgram_, "uLightViewProjection", lightViewProj);
    SetVec3(litProgram_, "uCameraPosition", list.view.position);
    SetVec3(litProgram_, "uSunDirection", list.sunDirection);
    // With no sun the colour becomes black, so surfaces are lit by ambient light alone.
    SetColor(litProgram_, "uSunColor", list.sunColor, list.hasSun ? list.sunIntensity : 0.0f);
    glUniform1f(glGetUniformLocation(litProgram_, "uShadowStrength"), list.shadowStrength);
    glUniform1f(glGetUniformLocation(litProgram_, "uShadowsOn"), shadows ? 1.0f : 0.0f);
    SetColor(litProgram_, "uAmbient", rs.ambientLight);
    SetColor(litProgram_, "uFogColor", rs.fogColor);
    SetVec3(litProgram_, "uFog", Vec3(rs.fog ? 1.0f : 0.0f, rs.fogStartDistance, rs.fogEndDistance));
    // The two samplers have different types, and GL refuses to draw if both point at the same
    // texture unit, so each gets its own.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glUniform1i(glGetUniformLocation(litProgram_, "uShadowMap"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, pictures_);
    glUniform1i(glGetUniformLocation(litProgram_, "uTextures"), 1);
    // Makes unit 0 active again, so that later texture binds do not replace the picture array on
    // unit 1.
    glActiveTexture(GL_TEXTURE0);

    // Winding: see PrimitiveMesh (outward faces turn clockwise on screen in our left-handed view).
    glEnable(GL_CULL_FACE);
    // Culling was turned off by the shadow pass if it ran. The clockwise setting below also
    // decides gl_FrontFacing, which the lit shader uses to turn normals.
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    DrawGroups(list, false);

    // Both sides of see-through shapes are drawn. The depth test stays on, so opaque shapes still
    // hide them, but they write no depth and so do not cut each other out.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawGroups(list, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    if (samples > 1) {  // resolve at the scene's own size (a multisampled blit cannot stretch)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, offscreen ? offFbo_ : target);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
    // By now offFbo_ holds the finished scene, drawn directly or resolved just above. Linear
    // filtering smooths the change from w by h to the full size.
    if (offscreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, offFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
    // Restores the full-size viewport, so whatever is drawn over the scene next is not confined to
    // the scaled size.
    glViewport(0, 0, width, height);
}

}  // namespace engine
