#pragma once
// What the settings' rain switch asks of the rain object's component: a fresh dry spell
// when rain is switched on or off, and, shortly after the scene starts, the rain carried
// over from the last scene.
class IRainSwitch {
public:
    virtual ~IRainSwitch() = default;
    virtual void TurnOn() = 0;
    virtual void TurnOff() = 0;
    virtual void CheckTurnOn() = 0;
};
