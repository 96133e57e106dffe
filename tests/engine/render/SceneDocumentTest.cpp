/*
 * Builds a small scene from a JSON array and checks that the authored values arrive on the live
 * components. One SceneBuilder takes the whole document, then the objects are looked up by name
 * and their fields compared with what was written. A single harness step follows, which carries
 * the virtual camera's lens to the real camera. A second builder is given a bad enum name and has
 * to report it.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CharacterModel.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/Harness.h"

using namespace engine;

// Scenes author the drawing components by name with their fields, enums by name, and the
// virtual camera's targets by object path.
TEST(RenderSceneDocument, ComponentsBuildFromADocument) {
    griya::test::Harness h;
    auto doc = data::Json::parse(R"([
      { "name": "Sun", "rotation": [50, 30, 0],
        "components": [ { "type": "Light", "intensity": 0.7, "shadowStrength": 0.4, "color": "#ffe0c0" } ] },
      { "name": "Rock", "components": [ { "type": "MeshRenderer", "primitive": "Sphere",
          "material": { "color": "#336699", "texture": "Rock01" }, "castShadows": false } ] },
      { "name": "Crate", "components": [ { "type": "MeshRenderer", "primitive": "Cube" } ] },
      { "name": "Tenant", "components": [ { "type": "CharacterModel", "Pose": "Sit", "Height": 1.6 } ] },
      { "name": "Main Camera", "tag": "MainCamera",
        "components": [ { "type": "Camera", "clearFlags": "SolidColor", "farClipPlane": 250 },
                        { "type": "CameraBrain", "DefaultBlendStyle": "Cut" } ] },
      { "name": "VCam", "components": [ { "type": "VirtualCamera", "Priority": 15, "Follow": { "path": "Tenant" },
          "Lens": { "FieldOfView": 45 }, "Noise": { "AmplitudeGain": 0.5 } } ] }
    ])");
    content::SceneBuilder builder("render-test");
    // A failed build must end the test here: the lookups below dereference the result of Find
    // directly, so a missing object would crash before the builder's error was printed.
    ASSERT_TRUE(builder.BuildList(doc, nullptr)) << builder.error();

    auto* light = GameObject::Find("Sun")->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->intensity, 0.7f);
    EXPECT_FLOAT_EQ(light->shadowStrength, 0.4f);
    auto* rock = GameObject::Find("Rock")->GetComponent<MeshRenderer>();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->primitive, PrimitiveType::Sphere);
    EXPECT_EQ(rock->material.color, *Color::FromHex("#336699"));
    EXPECT_EQ(rock->material.texture, "Rock01");
    EXPECT_FALSE(rock->castShadows);
    // The document says "Cube" while the enumerator is Box, so the authored name and the C++ name
    // differ for this shape.
    EXPECT_EQ(GameObject::Find("Crate")->GetComponent<MeshRenderer>()->primitive, PrimitiveType::Box);
    EXPECT_EQ(GameObject::Find("Tenant")->GetComponent<CharacterModel>()->Pose, CharacterPose::Sit);
    auto* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->GetComponent<CameraBrain>()->DefaultBlendStyle, CameraBlendStyle::Cut);
    auto* vcam = GameObject::Find("VCam")->GetComponent<VirtualCamera>();
    EXPECT_EQ(vcam->Priority, 15);
    // The authored path "Tenant" has become a reference to that object's own transform, hence the
    // comparison by address.
    EXPECT_EQ(vcam->Follow.get(), &GameObject::Find("Tenant")->transform());
    EXPECT_FLOAT_EQ(vcam->Lens.FieldOfView, 45.0f);
    // Until a frame runs, the 45 degrees exist on the virtual camera alone. One step is enough to
    // bring them to the camera, with "Cut" authored as the default blend.
    h.Step();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);  // the brain applied the live virtual camera's lens

    // A misspelt shape is refused with the document left out of the scene.
    auto bad = data::Json::parse(R"([{ "name": "Bad", "components": [ { "type": "MeshRenderer", "primitive": "Torus" } ] }])");
    content::SceneBuilder badBuilder("render-bad");
    EXPECT_FALSE(badBuilder.BuildList(bad, nullptr));
    // The message has to name the offending field, so that an author can find the misspelling.
    EXPECT_NE(badBuilder.error().find("primitive"), std::string::npos) << badBuilder.error();
    EXPECT_EQ(GameObject::Find("Bad"), nullptr);
}
