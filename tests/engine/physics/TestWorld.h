#pragma once
// The test world built in code: flat ground, two buildings (one turned 45 degrees), a door
// trigger, two steps, a walkable ramp and a steep one, a wall and a motorway strip. The
// navigation tests bake it too. Heights: the ground's top is at y = 0.
#include <cmath>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"

namespace griya::test {

struct TestWorld {
    engine::GameObject* ground = nullptr;
    engine::GameObject* buildingA = nullptr;  // 10 x 6 x 10 at (0, 3, 20)
    engine::GameObject* buildingB = nullptr;  // 6 x 4 x 6 at (-20, 2, -10), turned 45 degrees
    engine::GameObject* door = nullptr;       // trigger 2 x 3 x 1 at (0, 1.5, 14.5), tag "Door"
    engine::GameObject* lowStep = nullptr;    // top at 0.2, x 9..11
    engine::GameObject* highStep = nullptr;   // top at 0.6, x 13..15
    engine::GameObject* ramp = nullptr;       // 20 degrees, rising along +Z at x 23..27, z -5..5
    engine::GameObject* rampTop = nullptr;    // platform at the ramp's height, z 5..9
    engine::GameObject* steepRamp = nullptr;  // 55 degrees at x 31..35
    engine::GameObject* wall = nullptr;       // 0.5 x 3 x 20 at (-10, 1.5, 0)
    engine::GameObject* motorway = nullptr;   // 4 x 0.1 x 100 at (40, 0.05, 0), layer "MotorWay"
    float rampHeight = 0.0f;

    static engine::GameObject* Box(const char* name, engine::Vec3 pos, engine::Vec3 size, const char* layer,
                                   float yaw = 0.0f, bool trigger = false) {
        auto* go = engine::NewGameObject(name);
        go->layer = engine::LayerMask::NameToLayer(layer);
        go->transform().SetPosition(pos);
        go->transform().SetRotation(engine::math::Euler(0.0f, yaw, 0.0f));
        auto& box = go->AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return go;
    }

    static engine::GameObject* Ramp(const char* name, float x0, float x1, float z0, float z1, float h) {
        auto* go = engine::NewGameObject(name);
        go->layer = engine::LayerMask::NameToLayer("Ground");
        auto& mesh = go->AddComponent<engine::MeshCollider>();
        // A wedge: sloped top, vertical back, two sides, bottom.
        mesh.SetMesh({{x0, 0, z0}, {x1, 0, z0}, {x0, h, z1}, {x1, h, z1}, {x0, 0, z1}, {x1, 0, z1}},
                     {0, 2, 1, 1, 2, 3, 4, 5, 2, 2, 5, 3, 0, 4, 2, 1, 3, 5, 0, 1, 4, 1, 5, 4});
        return go;
    }

    TestWorld() {
        ground = Box("Ground", {0, -0.5f, 0}, {100, 1, 100}, "Ground");
        buildingA = Box("BuildingA", {0, 3, 20}, {10, 6, 10}, "Building");
        buildingB = Box("BuildingB", {-20, 2, -10}, {6, 4, 6}, "Building", 45.0f);
        door = Box("DoorTrigger", {0, 1.5f, 14.5f}, {2, 3, 1}, "Default", 0.0f, true);
        door->tag = "Door";
        lowStep = Box("LowStep", {10, 0.1f, 0}, {2, 0.2f, 8}, "Ground");
        highStep = Box("HighStep", {14, 0.3f, 0}, {2, 0.6f, 8}, "Ground");
        rampHeight = 10.0f * std::tan(20.0f * engine::math::Deg2Rad);
        ramp = Ramp("Ramp", 23, 27, -5, 5, rampHeight);
        rampTop = Box("RampTop", {25, rampHeight * 0.5f, 7}, {4, rampHeight, 4}, "Ground");
        steepRamp = Ramp("SteepRamp", 31, 35, -5, -5 + 3.0f / std::tan(55.0f * engine::math::Deg2Rad), 3.0f);
        wall = Box("Wall", {-10, 1.5f, 0}, {0.5f, 3, 20}, "Building");
        motorway = Box("MotorWay", {40, 0.05f, 0}, {4, 0.1f, 100}, "MotorWay");
    }
};

}  // namespace griya::test
